#pragma once

#include "core/playlist/TCurrentPlaylist.h"

#include <QAbstractTableModel>
#include <QColor>

#include <array>
#include <functional>

// The current playlist as a table: column 0 is the fixed empty column, columns 1..12 are the
// data columns in tag order; model row r is playlist row r + 1.
class TActPlayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TActPlayListModel(TCurrentPlaylist& list, QObject* parent = nullptr);

    static constexpr int kFixedColumn = 0;
    static TPlaylistColumn ColumnOf(int modelColumn) { return TPlaylistColumn(modelColumn - 1); }
    static int ModelColumn(TPlaylistColumn column) { return int(column) + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override
    {
        return Qt::CopyAction | Qt::MoveAction;
    }

    // The stored header texts, hidden tag and markup included.
    QString HeaderText(int modelColumn) const { return headers_[size_t(modelColumn)]; }
    void SetHeaderText(int modelColumn, const QString& text);

    void Refresh();
    // Every cell anew, the rows staying the same.
    void RefreshCells();

    std::function<TDeckRowState(const TPlayerTitle*)> DeckStateOf;
    QColor MissingFileColour = QColor(0xB0, 0x30, 0x30);

private:
    TCurrentPlaylist& list_;
    std::array<QString, kPlaylistColumnCount + 1> headers_;
};
