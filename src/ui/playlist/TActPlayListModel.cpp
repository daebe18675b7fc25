/*
 * Presents the current playlist as a flat Qt table. The model has one extra fixed column that
 * shows nothing, and model row r maps to list row r+1. Cell text comes from the list row's cells.
 * Colours come from `PlaylistCellLook`, fed with the deck state reported by `DeckStateOf` and the
 * missing-file colour. Header texts start from the designed defaults and can be replaced per
 * column. `RefreshCells` repaints and `Refresh` resets the whole model.
 */
#include "TActPlayListModel.h"

#include "core/settings/AppSettings.h"

TActPlayListModel::TActPlayListModel(TCurrentPlaylist& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list)
{
    // Designed column i becomes model header i+1, and model column 0 keeps its default. The loop
    // stops at whichever list ends first.
    const auto designed = TSettingsDefaults::Designed().actPlayListColumns;
    for (size_t i = 0; i < designed.size() && i + 1 < headers_.size(); ++i)
        headers_[i + 1] = designed[i].header;
}

int TActPlayListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any child index has no rows.
    return parent.isValid() ? 0 : list_.DataRowCount();
}

int TActPlayListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPlaylistColumnCount + 1;
}

QVariant TActPlayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() == kFixedColumn) return {};
    // Model row 0 is list row 1. `IsDataRow` keeps non-data rows from being read.
    const int row = index.row() + 1;
    if (!list_.IsDataRow(row)) return {};
    const TCurrentPlaylist::Row& r = list_.RowAt(row);
    const TPlaylistColumn column = ColumnOf(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return r.cells[size_t(column)];
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            const TPlayerTitle* title = r.title.Get();
            // Without a `DeckStateOf` callback, every row is painted as not on a deck.
            const TDeckRowState deck = DeckStateOf ? DeckStateOf(title) : TDeckRowState::None;
            const TCellLook look =
                PlaylistCellLook(title, column, deck, MissingFileColour.rgb() & 0xFFFFFF);
            const int64_t colour = role == Qt::ForegroundRole ? look.text : look.background;
            // A negative colour means the look sets none, so the view paints its default.
            if (colour < 0) return {};
            // Full alpha is added to the 24-bit value. For example, 0x00FF00 becomes opaque green
            // 0xFF00FF00.
            return QColor(QRgb(0xFF000000u | uint32_t(colour)));
        }
        default:
            return {};
    }
}

QVariant TActPlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(headers_.size())) return {};
    if (role == Qt::DisplayRole) return VisibleHeaderText(headers_[size_t(section)]);
    if (role == Qt::TextAlignmentRole) {
        // A header is centred when its text contains `align="center"`; all others are left and
        // vertically centred.
        return headers_[size_t(section)].contains(QLatin1String("align=\"center\""))
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags TActPlayListModel::flags(const QModelIndex& index) const
{
    // The invalid root index accepts drops, so rows can be dropped below the last row or into an
    // empty list.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void TActPlayListModel::SetHeaderText(int modelColumn, const QString& text)
{
    // Column 0 can never be renamed, and out-of-range columns are ignored.
    if (modelColumn <= 0 || modelColumn >= int(headers_.size())) return;
    headers_[size_t(modelColumn)] = text;
    emit headerDataChanged(Qt::Horizontal, modelColumn, modelColumn);
}

void TActPlayListModel::RefreshCells()
{
    // An empty list is skipped, because `index(-1, …)` would be invalid.
    if (rowCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TActPlayListModel::Refresh()
{
    // An empty reset pair makes views reread row and column counts after the playlist changed its
    // rows.
    beginResetModel();
    endResetModel();
}
