/*
 * A read-only table model over a THistory held by reference: counts and cell texts are fetched
 * from the history whenever a view asks. Refresh resets the whole model so views query again after
 * the history changed.
 */
#include "THistoryModel.h"

THistoryModel::THistoryModel(THistory& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history)
{
}

int THistoryModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : history_.Count();
}

int THistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : THistory::kColumnCount;
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return history_.CellText(index.row(), THistory::Column(index.column()));
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kCaptions[] = {"Zeit", "Interpret", "Titel", "Genre", "Note"};
    if (section < 0 || section >= THistory::kColumnCount) return {};
    return QString::fromUtf8(kCaptions[section]);
}

void THistoryModel::Refresh()
{
    // An empty reset pair makes views drop all cached rows, since the model keeps no copy to
    // compare against.
    beginResetModel();
    endResetModel();
}
