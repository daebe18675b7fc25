#pragma once

#include "core/views/TDataViewModel.h"

#include <QAbstractItemModel>

#include <functional>

// The database view as an item model: without grouping a flat list of the visible rows; with
// grouping the group rows on top and the titles inside their innermost group. Column c is
// TDataColumn(c); DataCol is not offered.
class TDataViewItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kColumns = kDataColumnCount - 1;
    static constexpr const char* kTitlesMime = "application/x-duomix-titles";
    // Row index of the view model behind an item, or -1 for a group row.
    static constexpr int kRowRole = Qt::UserRole + 1;

    explicit TDataViewItemModel(TDataViewModel& view, QObject* parent = nullptr);

    // The operator picked a rating or favourite in a row: the view applies it to the selection.
    std::function<void(int note)> OnNotePicked;
    std::function<void(bool favorit)> OnFavoritPicked;
    // A tag text typed into a cell (write mode only): the view applies it to the selection.
    std::function<void(TDataColumn column, const QString& text)> OnCellEdited;
    // Write mode: the eight tag columns take typed texts.
    bool TagsEditable = false;
    // The column whose cell shows a group row's text (0 when unset); the grid answers its first
    // visible one while column 0 is hidden.
    std::function<int()> GroupTextColumn;
    // The rows a drag takes (the selection); set by the grid.
    std::function<std::vector<int>()> DragRows;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    void sort(int column, Qt::SortOrder order) override;

    TDataViewModel& View() { return view_; }
    // The item of a row of the view model; invalid when filtered out.
    QModelIndex IndexOfRow(int row, int column = 0) const;
    // Rebuilds after any change of the view model.
    void Reset();

private:
    // Node ids: 0 is the root, g + 1 the group g; an index carries the id of its parent.
    int GroupOf(const QModelIndex& index) const;
    int Row(const QModelIndex& index) const;

    TDataViewModel& view_;
};
