/*
 * Shows the database grid as a QTreeView over TDataViewItemModel, which presents view-model rows
 * flat or under group rows. The constructor hands the model two callbacks, DragRows and
 * GroupTextColumn, so drags and group captions follow the view's selection and column layout. A
 * per-column width cache lets GridState store the widths of hidden columns. Ctrl shortcuts and
 * double clicks become Command values passed to OnCommand, and a delegate puts a 0 to 5 rating
 * combo in the rating column. SpanGroupRows must run after each rebuild of the items, and column
 * changes re-run it only when the spanning depends on them.
 */
#include "TDataView.h"

#include "TDataViewItemModel.h"

#include "core/titles/RatingTexts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace {

// The rating column's combo with the six items.
class NoteDelegate : public QStyledItemDelegate {
public:
    // The view is set as the Qt parent, so the delegate is deleted with it. The const_cast is
    // needed only because QObject wants a non-const parent.
    NoteDelegate(const TDataView* view)
        : QStyledItemDelegate(const_cast<TDataView*>(view)), view_(view)
    {
    }

    // In write mode every rating cell shows its drop-down button.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!view_->WriteMode() || !(index.flags() & Qt::ItemIsEditable)) return;
        QStyleOption arrow;
        // A square of the cell's height at its right edge, inset by 3 pixels. For a 100 by 20 cell
        // at x 0 the square starts at 79, and after the inset the arrow takes x 82 to 95 and y 3
        // to 16.
        arrow.rect = QRect(option.rect.right() - option.rect.height(), option.rect.top(),
                           option.rect.height(), option.rect.height())
                         .adjusted(3, 3, -3, -3);
        arrow.palette = option.palette;
        view_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, view_);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        // Each item's data is its number 0 to 5, which setModelData sends as the new value.
        for (int note = 0; note <= 5; ++note) box->addItem(NoteGridItem(note), note);
        // A pick applies at once, as the grid's combo does.
        connect(box, &QComboBox::activated, box, [this, box] {
            auto* self = const_cast<NoteDelegate*>(this);
            // Committing inside the activated handler writes the rating without waiting for the
            // editor to lose focus. Closing it right after ends the edit.
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Out-of-range stored values are clamped, so a value of 7 shows as item 5 and a negative
        // one as item 0.
        box->setCurrentIndex(std::clamp(index.data(Qt::EditRole).toInt(), 0, 5));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // The note number is stored, not the item text. The model forwards it through
        // OnNotePicked.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

private:
    const TDataView* view_;
};

}  // namespace

TDataView::TDataView(TDataViewItemModel& model, QWidget* parent) : QTreeView(parent), model_(model)
{
    setObjectName(QStringLiteral("DataView"));
    setModel(&model_);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    // Unsorted at first: the rows keep the order they were shown in.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting re-sorts by the indicator's section. With the indicator set to -1 just
    // above, the grid starts with no sort column.
    setSortingEnabled(true);
    header()->setSectionsMovable(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // In read mode the rating combo opens only by clicking a cell that is already selected or by
    // the edit key.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegateForColumn(int(TDataColumn::NoteCol), new NoteDelegate(this));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAlternatingRowColors(true);
    // Drags carry the selection in visible order, with each row once, instead of the cell indexes
    // Qt hands to mimeData.
    model_.DragRows = [this] { return SelectedRows(); };
    // Group captions go into column 0 while it is shown. Once it is hidden they move to the first
    // visible column, because spanning starts at column 0.
    model_.GroupTextColumn = [this] { return isColumnHidden(0) ? FirstVisibleColumn() : 0; };
    // Hiding, showing and moving columns decide where group rows show their text.
    const auto columnsChanged = [this] {
        // Hiding or showing a column arrives here through sectionResized. Spans are rebuilt only
        // when column 0's hidden state or the first visible column differs from what SpanGroupRows
        // last recorded.
        if (isColumnHidden(0) != !spannedFirst_ || FirstVisibleColumn() != firstVisible_)
            SpanGroupRows();
    };
    connect(header(), &QHeaderView::sectionResized, this, columnsChanged);
    connect(header(), &QHeaderView::sectionMoved, this, columnsChanged);
    for (int column = 0; column < header()->count(); ++column)
        widths_.push_back(header()->sectionSize(column));
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A hidden section reports size 0, which is skipped, so the cache keeps the width the
        // column had when it was last shown.
        if (size > 0 && column >= 0 && column < int(widths_.size())) widths_[size_t(column)] = size;
    });
}

TGridState TDataView::GridState() const
{
    TGridState state;
    const QHeaderView* h = header();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int column = h->logicalIndex(visual);
        // Columns the cache does not cover fall back to the header's current size.
        const int width =
            column < int(widths_.size()) ? widths_[size_t(column)] : h->sectionSize(column);
        state.columns.push_back({column, width, h->isSectionHidden(column)});
    }
    const int sorted = h->sortIndicatorSection();
    // An indicator outside the header (such as -1 when unsorted) is stored as no sort.
    state.sortColumn = sorted >= 0 && sorted < h->count() ? sorted : -1;
    state.sortAscending = h->sortIndicatorOrder() == Qt::AscendingOrder;
    return state;
}

void TDataView::ApplyGridState(const TGridState& state)
{
    QHeaderView* h = header();
    // A legacy header blob, when present, is restored as is, and the column list and sort are
    // ignored.
    if (!state.legacyHeader.isEmpty()) {
        h->restoreState(state.legacyHeader);
        return;
    }
    int position = 0;
    for (const TGridState::Column& column : state.columns) {
        // Columns this header does not have are skipped without using up a position, so the
        // remaining ones still fill the slots from 0.
        if (column.index >= h->count()) continue;
        h->moveSection(h->visualIndex(column.index), position++);
        if (column.width > 0) h->resizeSection(column.index, column.width);
        setColumnHidden(column.index, column.hidden);
    }
    // With no valid sort column the current sort is left unchanged.
    if (state.sortColumn >= 0 && state.sortColumn < h->count()) {
        sortByColumn(state.sortColumn,
                     state.sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

std::vector<int> TDataView::SelectedRows() const
{
    std::vector<int> rows;
    // selectedIndexes yields one index per selected cell, so one row appears once per column, and
    // group rows give -1. The sort and unique below reduce this to distinct title rows.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        const int row = index.data(TDataViewItemModel::kRowRole).toInt();
        if (row >= 0 && index.isValid()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Visible order: the positions are looked up once for the whole selection.
    TDataViewModel& view = model_.View();
    // Maps each view-model row to its visible position; rows not currently visible keep -1 and
    // sort first. For example, with row 7 shown at position 0 and row 2 at 5, the selection {2, 7}
    // becomes {7, 2}.
    std::vector<int> position(size_t(view.RowCount()), -1);
    for (int p = 0; p < view.VisibleCount(); ++p) position[size_t(view.VisibleRow(p))] = p;
    std::sort(rows.begin(), rows.end(),
              [&](int a, int b) { return position[size_t(a)] < position[size_t(b)]; });
    return rows;
}

int TDataView::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.data(TDataViewItemModel::kRowRole).toInt() : -1;
}

void TDataView::FocusRow(int row)
{
    // A row that is not visible has no index, and focus and selection are left as they were.
    const QModelIndex index = model_.IndexOfRow(row);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    selectionModel()->select(index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TDataView::SpanGroupRows()
{
    const TDataViewModel& view = model_.View();
    // The expand decoration shows only while there are groups.
    setRootIsDecorated(!view.Groups().empty());
    // A row spans from the model's first column; while that one is hidden the text stays in the
    // first column on show instead.
    firstVisible_ = FirstVisibleColumn();
    // These two values are what columnsChanged compares against to decide whether to call this
    // again.
    spannedFirst_ = !isColumnHidden(0);
    const bool spanned = spannedFirst_;
    // The recursion needs a named std::function. It spans each group row at every level and
    // descends into subgroups. The title rows inside a leaf group are never spanned.
    const std::function<void(const std::vector<int>&, const QModelIndex&)> span =
        [&](const std::vector<int>& groups, const QModelIndex& parent) {
            for (int row = 0; row < int(groups.size()); ++row) {
                setFirstColumnSpanned(row, parent, spanned);
                const std::vector<int>& inner = view.Groups()[size_t(groups[size_t(row)])].children;
                if (!inner.empty()) span(inner, model_.index(row, 0, parent));
            }
        };
    span(view.RootGroups(), QModelIndex());
}

int TDataView::FirstVisibleColumn() const
{
    for (int visual = 0; visual < header()->count(); ++visual) {
        if (!header()->isSectionHidden(header()->logicalIndex(visual)))
            return header()->logicalIndex(visual);
    }
    // Falls back to column 0 when every column is hidden.
    return 0;
}

void TDataView::SetWriteMode(bool on)
{
    writeMode_ = on;
    // The model makes tag columns editable only while this is set, so flags and setData follow
    // write mode.
    model_.TagsEditable = on;
    viewport()->update();
    // Write mode selects single cells so one tag field can be edited, and any trigger opens the
    // editor. The viewport repaint shows or hides the rating arrows.
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(on ? QAbstractItemView::AllEditTriggers
                       : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TDataView::keyPressEvent(QKeyEvent* event)
{
    // The backslash is never typed into the grid or its editors.
    if (event->text() == QLatin1String("\\")) {
        // The backslash is swallowed before any handling, including the Ctrl shortcuts.
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        Command command;
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                command = Command::PlayFocused;
                break;
            case Qt::Key_Space:
                command = Command::LoadFocused;
                break;
            case Qt::Key_Up:
                command = Command::AppendToPlaylist;
                break;
            case Qt::Key_Delete:
                command = Command::RemoveSelected;
                break;
            case Qt::Key_E:
                command = Command::ToggleWriteMode;
                break;
            case Qt::Key_F:
                command = Command::FocusSearch;
                break;
            case Qt::Key_G:
                command = Command::ToggleGrouping;
                break;
            case Qt::Key_O:
                command = Command::LocateFocused;
                break;
            case Qt::Key_R:
                command = Command::ResetSearch;
                break;
            // Ctrl combinations without a command keep the grid's normal handling.
            default:
                QTreeView::keyPressEvent(event);
                return;
        }
        // A mapped shortcut is consumed even when no OnCommand is set.
        event->accept();
        if (OnCommand) OnCommand(command);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TDataView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Group rows (row -1) and empty space keep the tree's default double-click handling.
    if (!index.isValid() || index.data(TDataViewItemModel::kRowRole).toInt() < 0) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    setCurrentIndex(index);
    const bool hold = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (OnCommand) OnCommand(hold ? Command::LoadFocused : Command::PlayFocused);
    event->accept();
}
