/*
 * Presents TDataViewModel's visible rows to Qt, flat when there are no groups, otherwise as a tree
 * of group rows. Each index's internal id is its parent group plus 1, with 0 for the top level. A
 * group's children are either subgroups or, for a leaf group, title rows at the visible positions
 * from the group's begin onward. Edits are not written here but passed on through OnNotePicked,
 * OnFavoritPicked and OnCellEdited. Reset must follow every rebuild of the view model so that no
 * stale index survives.
 */
#include "TDataViewItemModel.h"

#include <QColor>
#include <QMimeData>

TDataViewItemModel::TDataViewItemModel(TDataViewModel& view, QObject* parent)
    : QAbstractItemModel(parent), view_(view)
{
}

void TDataViewItemModel::Reset()
{
    beginResetModel();
    endResetModel();
}

int TDataViewItemModel::GroupOf(const QModelIndex& index) const
{
    // Looks up the index's row in its parent's child group list, which is either the root groups
    // or the parent's children. A row past that list, as in a leaf group whose list is empty, is a
    // title and gives -1.
    if (!index.isValid() || view_.Groups().empty()) return -1;
    const quintptr parentId = index.internalId();
    const std::vector<int>& siblings =
        parentId == 0 ? view_.RootGroups() : view_.Groups()[size_t(parentId - 1)].children;
    return index.row() < int(siblings.size()) ? siblings[size_t(index.row())] : -1;
}

int TDataViewItemModel::Row(const QModelIndex& index) const
{
    if (!index.isValid() || GroupOf(index) >= 0) return -1;
    const quintptr parentId = index.internalId();
    // For example, an index at row 2 whose internal id is 4 lies in group 3; if that group begins
    // at visible position 10, it shows position 12.
    const int position =
        parentId == 0 ? index.row() : view_.Groups()[size_t(parentId - 1)].begin + index.row();
    return position < view_.VisibleCount() ? view_.VisibleRow(position) : -1;
}

QModelIndex TDataViewItemModel::index(int row, int column, const QModelIndex& parent) const
{
    // Also rejects rows beyond rowCount, so every index created refers to an existing group or
    // position.
    if (row < 0 || column < 0 || column >= kColumns || row >= rowCount(parent)) return {};
    const int group = GroupOf(parent);
    // Children of a group get that group plus 1 as their id. Titles have no children (rowCount 0),
    // so a title is never a parent here.
    return createIndex(row, column, quintptr(parent.isValid() ? group + 1 : 0));
}

QModelIndex TDataViewItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0) return {};
    const int group = int(child.internalId() - 1);
    const int above = view_.Groups()[size_t(group)].parent;
    const std::vector<int>& siblings =
        above < 0 ? view_.RootGroups() : view_.Groups()[size_t(above)].children;
    // A group's own row is its place among its siblings. It is always in column 0, where the
    // children hang.
    const int row = int(std::find(siblings.begin(), siblings.end(), group) - siblings.begin());
    return createIndex(row, 0, quintptr(above + 1));
}

int TDataViewItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return view_.Groups().empty() ? view_.VisibleCount() : int(view_.RootGroups().size());
    // Only column 0 carries children, as Qt trees expect.
    if (parent.column() != 0) return 0;
    const int group = GroupOf(parent);
    if (group < 0) return 0;
    const TDataGroup& g = view_.Groups()[size_t(group)];
    // A leaf group lists its titles; any other group lists its subgroups.
    return g.children.empty() ? g.Count() : int(g.children.size());
}

int TDataViewItemModel::columnCount(const QModelIndex&) const
{
    return kColumns;
}

QVariant TDataViewItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int group = GroupOf(index);
    if (group >= 0) {
        const int textColumn = GroupTextColumn ? GroupTextColumn() : 0;
        // A group row shows text only in the column chosen by GroupTextColumn, which the view
        // points at the first visible column when column 0 is hidden.
        if (role == Qt::DisplayRole && index.column() == textColumn)
            return view_.Groups()[size_t(group)].Text();
        if (role == kRowRole) return -1;
        return {};
    }
    const int row = Row(index);
    if (row < 0) return {};
    const auto column = TDataColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return view_.CellText(row, column);
        case Qt::EditRole:
            // The rating editor gets the note number, not the display text.
            if (column == TDataColumn::NoteCol) return view_.Note(row);
            return view_.CellText(row, column);
        case Qt::CheckStateRole:
            // The check box appears only for rows that have a title behind them.
            if (column != TDataColumn::FavoritCol || !view_.TitleAt(row)) return {};
            return view_.Favorit(row) ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            const TCellLook look = view_.CellLook(row, column);
            const int64_t colour = role == Qt::ForegroundRole ? look.text : look.background;
            if (colour < 0) return {};
            // A negative colour means no colour of its own. Otherwise the value is taken as RGB
            // with alpha forced to opaque, so 0x00FF00 becomes 0xFF00FF00.
            return QColor(QRgb(0xFF000000u | uint32_t(colour)));
        }
        case kRowRole:
            return row;
        default:
            return {};
    }
}

bool TDataViewItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Group rows and empty indexes are never edited.
    if (Row(index) < 0) return false;
    const auto column = TDataColumn(index.column());
    // The value goes only to the callback, without the row; the model reports success but changes
    // nothing itself, and returns false when no callback is set.
    if (column == TDataColumn::NoteCol && role == Qt::EditRole && OnNotePicked) {
        OnNotePicked(value.toInt());
        return true;
    }
    if (column == TDataColumn::FavoritCol && role == Qt::CheckStateRole && OnFavoritPicked) {
        OnFavoritPicked(value.toInt() == Qt::Checked);
        return true;
    }
    if (TagsEditable && TagFieldOf(column) && role == Qt::EditRole && OnCellEdited) {
        OnCellEdited(column, value.toString());
        return true;
    }
    return false;
}

QVariant TDataViewItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) return DataColumnCaption(TDataColumn(section));
    return {};
}

Qt::ItemFlags TDataViewItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return {};
    // Group rows are enabled but not selectable, so selections and drags contain only titles.
    if (GroupOf(index) >= 0) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const auto column = TDataColumn(index.column());
    if (column == TDataColumn::NoteCol) flags |= Qt::ItemIsEditable;
    if (TagsEditable && TagFieldOf(column)) flags |= Qt::ItemIsEditable;
    if (column == TDataColumn::FavoritCol) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList TDataViewItemModel::mimeTypes() const
{
    return {QString::fromLatin1(kTitlesMime)};
}

// Prefers the view's DragRows, which are the whole selection in visible order, over the indexes
// passed in. The fallback uses column 0 only, so each row counts once.
QMimeData* TDataViewItemModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    if (DragRows)
        rows = DragRows();
    else {
        for (const QModelIndex& index : indexes) {
            if (index.column() == 0 && Row(index) >= 0) rows.push_back(Row(index));
        }
    }
    QStringList paths;
    for (const TTitleRef& title : view_.Titles(rows)) paths << title->FileName;
    // Returning null when no file names result means no drag starts.
    if (paths.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    // The file names are joined with newlines and sent as UTF-8 under the custom titles type.
    mime->setData(QString::fromLatin1(kTitlesMime), paths.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

void TDataViewItemModel::sort(int column, Qt::SortOrder order)
{
    // Any column outside the model, such as -1 from an indicator with no section, clears the sort.
    if (column < 0 || column >= kColumns) {
        view_.ClearSort();
        return;
    }
    view_.SetSortColumn(TDataColumn(column), order == Qt::AscendingOrder);
}

QModelIndex TDataViewItemModel::IndexOfRow(int row, int column) const
{
    const int position = view_.PositionOf(row);
    if (position < 0) return {};
    // With no groups, the visible position is the row number at the top level.
    if (view_.Groups().empty()) return index(position, column);
    // The innermost group holding the position.
    int parentGroup = -1;
    const std::vector<int>* level = &view_.RootGroups();
    // Descends from the root groups, at each level taking the group whose [begin, end) range holds
    // the position, until it reaches a leaf. For example, position 12 with root groups [0, 10) and
    // [10, 20) as a leaf gives row 2 under the second one.
    while (true) {
        int found = -1;
        for (size_t i = 0; i < level->size(); ++i) {
            const TDataGroup& g = view_.Groups()[size_t((*level)[i])];
            if (position >= g.begin && position < g.end) found = (*level)[i];
        }
        // A position that no group at this level covers has no index.
        if (found < 0) return {};
        parentGroup = found;
        if (view_.Groups()[size_t(found)].children.empty()) break;
        level = &view_.Groups()[size_t(found)].children;
    }
    return createIndex(position - view_.Groups()[size_t(parentGroup)].begin, column,
                       quintptr(parentGroup + 1));
}
