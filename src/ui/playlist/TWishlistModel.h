/*
 * Declares the wishlist table model with its columns taken from TWishlist. It accepts only title
 * drops in the kTitlesMime format, and only as copies. The owner sets two callbacks: one supplies
 * a title's deck state for colouring, the other receives the dropped paths.
 */
#pragma once

#include "core/playlist/TWishlist.h"

#include <QAbstractTableModel>

#include <functional>

// The wishlist as a table of its seven columns; "DATA" is hidden by the view. Drops of titles
// from the database view are handed to OnDropTitles.
class TWishlistModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr const char* kTitlesMime = "application/x-duomix-titles";

    explicit TWishlistModel(TWishlist& wishes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The only format offered to drag sources.
    QStringList mimeTypes() const override { return {QString::fromLatin1(kTitlesMime)}; }
    // Drops are copies only; the source keeps its titles.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                         const QModelIndex&) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    void Refresh();

    // Gives a title's deck state for the row colours; when unset, every row counts as None.
    std::function<TDeckRowState(const TPlayerTitle*)> DeckStateOf;
    // Receives the dropped paths; while it is unset every drop is refused.
    std::function<void(const QStringList& paths)> OnDropTitles;

private:
    TWishlist& wishes_;
};
