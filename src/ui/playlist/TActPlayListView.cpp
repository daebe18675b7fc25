/*
 * Presents the current playlist in a table view over TActPlayListModel and turns keys, mouse
 * clicks, the context menu and drops into calls on TCurrentPlaylist and TPlaylistFill. Model row r
 * is playlist row r + 1, so every row handed to the list or read from it is shifted by one here.
 * After each edit SyncFromList brings the model up to date: it refreshes only the cells while the
 * row count is unchanged, and otherwise resets the model and puts the scroll position back.
 * Commands the window implements run through its callbacks; the others act on the list directly.
 * Column order, widths, visibility switches and font are kept in members, so ColumnLayout and the
 * menus can read them back.
 */
#include "TActPlayListView.h"

#include "ui/widgets/TFontMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QWidgetAction>

namespace {

// Format of a row dragged inside the grid; startDrag stores the playlist row number as decimal
// text.
constexpr const char* kRowMime = "application/x-duomix-playlist-row";

// Finds the column that chooser switch s shows by name rather than by position, so
// ApplyColumnVisibility does not depend on the two enums sharing an order.
TPlaylistColumn ColumnOfSwitch(PlaylistColumnSwitch s)
{
    switch (s) {
        case PlaylistColumnSwitch::Interpret:
            return TPlaylistColumn::Interpret;
        case PlaylistColumnSwitch::Title:
            return TPlaylistColumn::Title;
        case PlaylistColumnSwitch::Length:
            return TPlaylistColumn::Length;
        case PlaylistColumnSwitch::Note:
            return TPlaylistColumn::Note;
        case PlaylistColumnSwitch::PlayCount:
            return TPlaylistColumn::Played;
        case PlaylistColumnSwitch::LastPlay:
            return TPlaylistColumn::LastPlayed;
        case PlaylistColumnSwitch::Album:
            return TPlaylistColumn::Album;
        case PlaylistColumnSwitch::Filename:
            return TPlaylistColumn::File;
        case PlaylistColumnSwitch::Track:
            return TPlaylistColumn::Track;
        case PlaylistColumnSwitch::Genre:
            return TPlaylistColumn::Genre;
        case PlaylistColumnSwitch::Year:
            return TPlaylistColumn::Year;
        case PlaylistColumnSwitch::Comment:
            return TPlaylistColumn::Comment;
    }
    // Reached only for a value outside the listed enumerators, for example an out-of-range integer
    // cast to the enum.
    return TPlaylistColumn::Interpret;
}

}  // namespace

// Built once, on the first call, as a function-local static. The array order is the menu order;
// FillColumnChooser indexes switches_ by each entry's switch value, not by its place here.
const std::array<std::pair<const char*, PlaylistColumnSwitch>, 12>&
TActPlayListView::ChooserEntries()
{
    using S = PlaylistColumnSwitch;
    static const std::array<std::pair<const char*, S>, 12> entries = {{
        {"Interpret", S::Interpret},
        {"Titel", S::Title},
        {"Länge", S::Length},
        {"Note", S::Note},
        {"Gespielt", S::PlayCount},
        {"Zuletzt gespielt", S::LastPlay},
        {"Album", S::Album},
        {"Track", S::Track},
        {"Dateiname", S::Filename},
        {"Genre", S::Genre},
        {"Jahr", S::Year},
        {"Kommentar", S::Comment},
    }};
    return entries;
}

TActPlayListView::TActPlayListView(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent)
    : QTableView(parent), list_(list), fill_(fill)
{
    setObjectName(QStringLiteral("ActPlayList"));
    model_ = new TActPlayListModel(list, this);
    // setModel must come before the currentRowChanged connection below, because the view creates
    // its selection model only when a model is set.
    setModel(model_);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // The menu opens when the right button is released, not when it is pressed.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The fixed column is 10 px wide and cannot be resized by the user.
    horizontalHeader()->resizeSection(TActPlayListModel::kFixedColumn, 10);
    horizontalHeader()->setSectionResizeMode(TActPlayListModel::kFixedColumn, QHeaderView::Fixed);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // Size 0 is reported when a column is hidden; skipping it keeps the last shown
                // width in widths_.
                if (size > 0 && logical < int(widths_.size())) widths_[size_t(logical)] = size;
            });
    // Entry i belongs to logical column i + 1. Because the sectionResized connection already
    // exists, these resizes also fill widths_.
    const auto designed = TSettingsDefaults::Designed().actPlayListColumns;
    for (size_t i = 0; i < designed.size(); ++i)
        horizontalHeader()->resizeSection(int(i) + 1, designed[i].width);
    // The fixed column stays first.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int, int to) {
        // Runs when the fixed column is dragged away or another column is dropped at position 0.
        // The signal is blocked so that the corrective move does not run this handler again.
        if (logical == TActPlayListModel::kFixedColumn || to == 0) {
            QSignalBlocker block(horizontalHeader());
            horizontalHeader()->moveSection(
                horizontalHeader()->visualIndex(TActPlayListModel::kFixedColumn), 0);
        }
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Model row r becomes playlist row r + 1; no current index sets the list's current
                // row to 0.
                list_.SetCurrentRow(current.isValid() ? current.row() + 1 : 0);
            });
    // Applies the member defaults, so the font and row height are set before any settings arrive.
    ApplyFont(fontSize_, bold_, italic_);
}

void TActPlayListView::ApplyColumnLayout(const std::vector<TColumnSetting>& columns)
{
    QHeaderView* header = horizontalHeader();
    for (size_t i = 0; i < columns.size(); ++i) {
        // A header that names no known column gives a negative value and is skipped. A header for
        // column c goes to logical section c + 1.
        const int column = ColumnOfHeader(columns[i].header);
        if (column < 0) continue;
        const int logical = column + 1;
        model_->SetHeaderText(logical, columns[i].header);
        // Entries are placed from left to right. Each move only shifts sections at position i + 1
        // or later, so the sections already placed at 1..i stay where they are.
        header->moveSection(header->visualIndex(logical), int(i) + 1);
        // A width of 0 keeps the section's current width.
        if (columns[i].width > 0) header->resizeSection(logical, columns[i].width);
    }
}

std::vector<TColumnSetting> TActPlayListView::ColumnLayout() const
{
    std::vector<TColumnSetting> columns;
    const QHeaderView* header = horizontalHeader();
    // Starts at visual 1 because the sectionMoved handler keeps the fixed column at 0, so the
    // result fits ApplyColumnLayout directly. A column never resized reports width 0, which
    // ApplyColumnLayout then leaves alone.
    for (int visual = 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // A hidden column keeps the width it had when shown.
        columns.push_back({widths_[size_t(logical)], model_->HeaderText(logical)});
    }
    return columns;
}

void TActPlayListView::ApplyColumnVisibility(const std::array<bool, 12>& switches)
{
    // Stored so that the column chooser shows the current state when it is built.
    switches_ = switches;
    for (size_t i = 0; i < switches.size(); ++i) {
        // The fixed column is never part of the switches, so it is never hidden here.
        const int logical = TActPlayListModel::ModelColumn(ColumnOfSwitch(PlaylistColumnSwitch(i)));
        setColumnHidden(logical, !switches[i]);
    }
}

void TActPlayListView::ApplyFont(int size, bool bold, bool italic)
{
    fontSize_ = size;
    bold_ = bold;
    italic_ = italic;
    // One repaint for the font and the row heights together.
    // Only its own suspension is lifted: a window that suspends all its updates keeps them.
    const bool suspended = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    const TViewFont view{size, bold, italic};
    setFont(WithViewFont(font(), view));
    QFont headerFont = horizontalHeader()->font();
    headerFont.setPointSize(view.PointSize());
    horizontalHeader()->setFont(headerFont);
    // Falls back to 96 dpi while the widget is not on a screen.
    const int rowHeight =
        PlaylistRowHeight(size, screen() ? screen()->logicalDotsPerInchY() : 96.0);
    // Keeps the minimum section size at 4 px or less, so it cannot hold rows above rowHeight.
    verticalHeader()->setMinimumSectionSize(std::min(rowHeight, 4));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // The header is at least one row high and never lower than its own size hint.
    horizontalHeader()->setFixedHeight(
        std::max(rowHeight, horizontalHeader()->sizeHint().height()));
    if (!suspended) setUpdatesEnabled(true);
}

std::vector<int> TActPlayListView::SelectedRows() const
{
    std::vector<int> rows;
    // selectedRows gives one index per fully selected row, in selection order, so the rows are
    // sorted ascending afterwards. An empty selection gives an empty vector.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TActPlayListView::SyncFromList()
{
    // A reset would scroll to the top and drop the selection: a rating or a counted play must
    // not hide the title on air.
    // The model reads the list directly; the header still counts the rows the view knows.
    if (verticalHeader()->count() == list_.DataRowCount()) {
        model_->RefreshCells();
        const QModelIndex current = currentIndex();
        if (list_.IsDataRow(list_.CurrentRow()) &&
            (!current.isValid() || current.row() != list_.CurrentRow() - 1)) {
            // Column 1 keeps the current cell out of the fixed column. Moving the current index
            // only when it differs leaves the selection alone.
            setCurrentIndex(model_->index(list_.CurrentRow() - 1, 1));
        }
        return;
    }
    // The row count changed, so the model is reset. The scroll values are saved first and restored
    // after; QScrollBar::setValue clamps them to the new range.
    const int scroll = verticalScrollBar()->value();
    const int sideways = horizontalScrollBar()->value();
    model_->Refresh();
    // Without a data row as the current row, the reset leaves the view with no current index.
    if (list_.IsDataRow(list_.CurrentRow()))
        setCurrentIndex(model_->index(list_.CurrentRow() - 1, 1));
    verticalScrollBar()->setValue(scroll);
    horizontalScrollBar()->setValue(sideways);
}

// Commands the window implements map to their callback member. nullptr means the grid handles the
// command itself in RunCommand.
const std::function<void()>* TActPlayListView::Callback(TCommand command) const
{
    switch (command) {
        case TCommand::NewPlaylist:
            return &OnNewPlaylist;
        case TCommand::SavePlaylist:
            return &OnSavePlaylist;
        case TCommand::ShowFolder:
            return &OnShowFolder;
        case TCommand::ScrollToActive:
            return &OnScrollToActive;
        case TCommand::Options:
            return &OnOptions;
        default:
            return nullptr;
    }
}

bool TActPlayListView::CanRun(TCommand command) const
{
    const std::function<void()>* callback = Callback(command);
    // Grid-handled commands can always run; a window command can run only while its callback is
    // set. Example: Options with OnOptions empty gives false.
    return !callback || bool(*callback);
}

void TActPlayListView::RunCommand(TCommand command)
{
    if (const std::function<void()>* callback = Callback(command)) {
        // A window command whose callback is empty does nothing and does not fall through to the
        // switch.
        if (*callback) (*callback)();
        return;
    }
    switch (command) {
        case TCommand::ClearAll:
            // SyncFromList runs only when ClearAll returns true.
            if (list_.ClearAll()) SyncFromList();
            break;
        case TCommand::RemoveSelected:
            RemoveSelectedRows();
            break;
        case TCommand::Shuffle:
            list_.Shuffle();
            SyncFromList();
            break;
        case TCommand::RemoveDuplicates:
            list_.RemoveDuplicates();
            SyncFromList();
            break;
        default:
            break;
    }
}

int TActPlayListView::RowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    // 0 for points below the last row or outside the cells.
    return index.isValid() ? index.row() + 1 : 0;
}

void TActPlayListView::RemoveSelectedRows()
{
    if (list_.RemoveSelected(SelectedRows())) SyncFromList();
}

void TActPlayListView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const auto add = [&menu](const QString& text, const std::function<void()>& action,
                             bool enabled = true) {
        return AddMenuEntry(menu, text, action, enabled);
    };
    const auto command = [this, &add](const QString& text, TCommand c) {
        // A command that cannot run is added with an empty action.
        add(text, CanRun(c) ? std::function<void()>([this, c] { RunCommand(c); }) : nullptr);
    };
    command(QStringLiteral("Neue Playliste..."), TCommand::NewPlaylist);
    command(QStringLiteral("Playliste speichern unter ..."), TCommand::SavePlaylist);
    command(QStringLiteral("Alle Titel entfernen"), TCommand::ClearAll);
    command(QStringLiteral("Auswahl entfernen (STRG + Entfernen)"), TCommand::RemoveSelected);
    command(QStringLiteral("Titel in Playliste zufällig anordnen (STRG + R)"), TCommand::Shuffle);
    command(QStringLiteral("Zeige Ordner im Musik Navigator"), TCommand::ShowFolder);
    // Added directly with OnPreListen rather than through a command, and given the same object
    // name as the panel's pre-listen button.
    add(QStringLiteral("Selektierten Titel vorhören"), OnPreListen)
        ->setObjectName(QStringLiteral("tbAPPrePlaySelectedTitleBtn"));
    command(QStringLiteral("Doppelte Titel aus Playliste entfernen"), TCommand::RemoveDuplicates);
    command(QStringLiteral("Aktiver Titel in sichtbaren Bereich scrollen"),
            TCommand::ScrollToActive);
    menu.addSeparator();
    // Applies the chosen font, then tells the window only about the attributes that changed.
    // Example: toggling bold at the same size calls OnFontBold alone.
    AddFontEntries(menu, {fontSize_, bold_, italic_}, [this](const TViewFont& font) {
        const TViewFont was{fontSize_, bold_, italic_};
        ApplyFont(font.size, font.bold, font.italic);
        if (font.size != was.size && OnFontSize) OnFontSize(font.size);
        if (font.bold != was.bold && OnFontBold) OnFontBold(font.bold);
        if (font.italic != was.italic && OnFontItalic) OnFontItalic(font.italic);
    });
    FillColumnChooser(menu.addMenu(QStringLiteral("Spalten:")));
    menu.addSeparator();
    command(QStringLiteral("Optionen..."), TCommand::Options);
    // exec blocks until the menu closes, so the stack-allocated menu and its entries stay alive
    // while an action runs.
    menu.exec(globalPos);
}

void TActPlayListView::FillColumnChooser(QMenu* menu)
{
    for (const auto& [text, which] : ChooserEntries()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setChecked(switches_[size_t(which)]);
        // The structured binding is copied into its own capture because C++17 lambdas cannot
        // capture structured bindings directly.
        connect(a, &QAction::toggled, this, [this, which = which](bool on) {
            switches_[size_t(which)] = on;
            // All twelve switches are applied again, not only the toggled one; then the window
            // receives the whole set.
            ApplyColumnVisibility(switches_);
            if (OnColumnsChosen) OnColumnsChosen(switches_);
        });
    }
}

void TActPlayListView::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl, Alt and Shift count. A keypad Enter also carries the keypad modifier, which would
    // otherwise stop Ctrl+Enter from matching.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (OnCtrlEnter) OnCtrlEnter();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_Space) {
        // Plays the list's current row with startNow false.
        if (OnPlayRow) OnPlayRow(list_.CurrentRow(), false);
    } else if (mods == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // The move returns the playlist rows where the moved titles now sit. After the sync, those
        // whole rows are selected again so repeated Ctrl+Up/Down keeps moving the same titles.
        const std::vector<int> moved = key == Qt::Key_Up ? list_.MoveSelectedUp(SelectedRows())
                                                         : list_.MoveSelectedDown(SelectedRows());
        SyncFromList();
        QItemSelection selection;
        for (int row : moved)
            selection.select(model_->index(row - 1, 0),
                             model_->index(row - 1, model_->columnCount() - 1));
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    } else if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        RemoveSelectedRows();
    } else if (mods == Qt::AltModifier && key == Qt::Key_Delete) {
        if (list_.ClearAll()) SyncFromList();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_R) {
        list_.Shuffle();
        SyncFromList();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_O && OnShowFolder) {
        OnShowFolder();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_S && OnSavePlaylist) {
        OnSavePlaylist();
    } else if (key == Qt::Key_Menu) {
        // Opens the menu at the view's top-left corner.
        ShowContextMenu(mapToGlobal(QPoint(0, 0)));
    } else {
        // Keys not matched here, including Ctrl+O and Ctrl+S without a callback, keep the table's
        // default handling.
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TActPlayListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Empty area and the fixed column do nothing.
    if (!index.isValid() || index.column() == TActPlayListModel::kFixedColumn) return;
    // startNow is true unless Ctrl is held.
    if (OnPlayRow) OnPlayRow(index.row() + 1, !(event->modifiers() & Qt::ControlModifier));
}

void TActPlayListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first, so the selection is settled before the menu opens;
    // this pairs with PreventContextMenu in the constructor.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) ShowContextMenu(event->globalPosition().toPoint());
}

void TActPlayListView::startDrag(Qt::DropActions)
{
    // Only the current row is dragged, not the whole selection, and always as a move whatever
    // actions are offered.
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRowMime), QByteArray::number(current.row() + 1));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data.
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void TActPlayListView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // Other formats are not accepted, so the view does not take them as a drop.
    if (mime->hasFormat(QString::fromLatin1(kRowMime)) ||
        mime->hasFormat(QString::fromLatin1(kTitlesMime))) {
        event->acceptProposedAction();
    }
}

void TActPlayListView::dragMoveEvent(QDragMoveEvent* event)
{
    // Over a data row that row becomes the current one.
    const int row = RowAt(event->position().toPoint());
    // Keeps the current column but never the fixed column 0.
    if (row > 0) setCurrentIndex(model_->index(row - 1, std::max(1, currentIndex().column())));
    event->acceptProposedAction();
}

void TActPlayListView::dropEvent(QDropEvent* event)
{
    HandleDrop(event->position().toPoint(), event->mimeData());
    event->acceptProposedAction();
}

void TActPlayListView::HandleDrop(const QPoint& pos, const QMimeData* mime)
{
    // 0 when the drop lands below the rows or outside them; TPlaylistFill receives that value as
    // the target.
    const int row = RowAt(pos);
    if (mime->hasFormat(QString::fromLatin1(kRowMime))) {
        fill_.DropRow(mime->data(QString::fromLatin1(kRowMime)).toInt(), row);
    } else if (mime->hasFormat(QString::fromLatin1(kTitlesMime)) && ResolveTitles) {
        // The titles format is UTF-8 text with one path per line; empty lines are skipped. Without
        // ResolveTitles such drops change nothing.
        const QStringList paths = QString::fromUtf8(mime->data(QString::fromLatin1(kTitlesMime)))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        fill_.Drop(ResolveTitles(paths), row);
    }
    // Runs after every drop, whichever branch was taken.
    SyncFromList();
}
