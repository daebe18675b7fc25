/*
 * Builds the wishlist panel: six hint buttons above a table bound to a TWishlistModel over the
 * shared TWishlist. Play, queue, pre-listen and folder clicks act on the focused row and go out
 * through the On* callbacks, and the two delete buttons change the wishlist directly. An event
 * filter on the table's viewport turns double clicks into OnPlay and refuses drags that do not
 * come from DragSource. LayoutText and ApplyLayout round-trip the header through TGridState. The
 * context menu changes the grid font and reports the change through OnFontChanged.
 */
#include "TWishlistPanel.h"

#include "ui/widgets/TFontMenu.h"

#include "TWishlistModel.h"
#include "core/settings/TGridState.h"
#include "ui/widgets/HintButton.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Only a reference to the wishlist is kept, so the TWishlist must outlive the panel and the model
// built on it.
TWishlistPanel::TWishlistPanel(TWishlist& wishes, QWidget* parent)
    : QWidget(parent), wishes_(wishes)
{
    setObjectName(QStringLiteral("WishlistView_Panel"));
    PlayWlTitleDirektBtn =
        MakeHintButton(this, "PlayWlTitleDirektBtn", QStringLiteral("Ausgewählte Titel abspielen"),
                       QStyle::SP_MediaPlay);
    LoadWlTitleInPlayerBtn =
        MakeHintButton(this, "LoadWlTitleInPlayerBtn",
                       QStringLiteral("Ausgewählten Titel vorladen"), QStyle::SP_ArrowDown);
    WlDeleteSelectedBtn =
        MakeHintButton(this, "WlDeleteSelectedBtn",
                       QStringLiteral("Selektierte Titel aus der\r\nWunschliste entfernen"),
                       QStyle::SP_DialogDiscardButton);
    WlDeleteAlldBtn = MakeHintButton(this, "WlDeleteAlldBtn",
                                     QStringLiteral("Alle Titel aus der\r\nWunschliste entfernen"),
                                     QStyle::SP_TrashIcon);
    ViewWishTitleFolder_Btn = MakeHintButton(
        this, "ViewWishTitleFolder_Btn",
        QStringLiteral("Ordner des selektierten Titels\r\nin der Musikdatenbank öffnen"),
        QStyle::SP_DirOpenIcon);
    PrePlayWishTitleBtn =
        MakeHintButton(this, "PrePlayWishTitleBtn", QStringLiteral("Selektierten Titel vorhören"),
                       QStyle::SP_MediaVolume);

    Model = new TWishlistModel(wishes_, this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("WlGrid"));
    Grid->setModel(Model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setDragDropMode(QAbstractItemView::DropOnly);
    Grid->setAcceptDrops(true);
    // The filter sits on the viewport, where Qt delivers drag and mouse events, so eventFilter
    // sees them before the table handles them.
    Grid->viewport()->installEventFilter(this);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->horizontalHeader()->setStretchLastSection(false);
    // The image column is pinned at 22 pixels here, and ApplyLayout never overrides it.
    Grid->setColumnWidth(TWishlist::Image, 22);
    Grid->horizontalHeader()->setSectionResizeMode(TWishlist::Image, QHeaderView::Fixed);
    Grid->setColumnWidth(TWishlist::Time, 70);
    Grid->setColumnWidth(TWishlist::Interpret, 160);
    Grid->setColumnWidth(TWishlist::Title, 200);
    Grid->setColumnWidth(TWishlist::Playcount, 64);
    Grid->setColumnWidth(TWishlist::Lastplayed, 130);
    // The Data column stays hidden here and again in ApplyLayout, whatever a stored layout says.
    Grid->setColumnHidden(TWishlist::Data, true);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(Grid->viewport()->mapToGlobal(pos)); });

    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {PlayWlTitleDirektBtn, LoadWlTitleInPlayerBtn, WlDeleteSelectedBtn,
                           WlDeleteAlldBtn, ViewWishTitleFolder_Btn, PrePlayWishTitleBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(Grid);

    // Does nothing when no OnPlay is set or no row has focus (-1), so both buttons are harmless on
    // an empty list.
    const auto play = [this](TWishlist::TPlayMode mode) {
        if (OnPlay && FocusedRow() >= 0) OnPlay(FocusedRow(), mode);
    };
    connect(PlayWlTitleDirektBtn, &QToolButton::clicked, this,
            [play] { play(TWishlist::TPlayMode::Start); });
    connect(LoadWlTitleInPlayerBtn, &QToolButton::clicked, this,
            [play] { play(TWishlist::TPlayMode::Queue); });
    // selectedRows yields rows in selection order, not sorted; the list goes to DeleteRows
    // unchanged.
    connect(WlDeleteSelectedBtn, &QToolButton::clicked, this, [this] {
        std::vector<int> rows;
        for (const QModelIndex& index : Grid->selectionModel()->selectedRows())
            rows.push_back(index.row());
        wishes_.DeleteRows(rows);
    });
    connect(WlDeleteAlldBtn, &QToolButton::clicked, this, [this] { wishes_.DeleteAll(); });
    connect(PrePlayWishTitleBtn, &QToolButton::clicked, this, [this] {
        // This may pass -1 to WishAt when nothing has focus; OnPreListen receives whatever comes
        // back, including none.
        if (OnPreListen) OnPreListen(wishes_.WishAt(FocusedRow()));
    });
    connect(ViewWishTitleFolder_Btn, &QToolButton::clicked, this, [this] {
        // Unlike pre-listen, the folder callback is skipped when there is no title.
        if (TPlayerTitle* title = wishes_.WishAt(FocusedRow()); title && OnShowFolder)
            OnShowFolder(title);
    });
}

int TWishlistPanel::FocusedRow() const
{
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Restores focus by row number, not by wish. For example, with row 4 focused and 5 rows left after
// the refresh, row 4 gets focus again, now whatever wish sits there. With only 4 rows left, focus
// is not restored.
void TWishlistPanel::Refresh()
{
    const int row = FocusedRow();
    Model->Refresh();
    if (row >= 0 && row < Model->rowCount())
        Grid->setCurrentIndex(Model->index(row, TWishlist::Interpret));
}

void TWishlistPanel::ApplyFont(int size, bool bold, bool italic)
{
    // The font is derived from the grid's current font, so any family that is set is kept and only
    // size, bold and italic change.
    Grid->setFont(WithViewFont(Grid->font(), {size, bold, italic}));
}

void TWishlistPanel::ShowContextMenu(const QPoint& globalPos)
{
    const QFont font = Grid->font();
    const auto apply = [this](int size, bool bold, bool italic) {
        ApplyFont(size, bold, italic);
        if (OnFontChanged) OnFontChanged(size, bold, italic);
    };
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("WishlistPopup"));
    // The entries start from the grid's current size and style. A pick both applies the font here
    // and tells the window, so the stored setting follows.
    AddFontEntries(
        menu, {font.pointSize(), font.bold(), font.italic()},
        [apply](const TViewFont& chosen) { apply(chosen.size, chosen.bold, chosen.italic); });
    // exec blocks until the menu closes. The menu lives on the stack and is destroyed on return.
    menu.exec(globalPos);
}

QString TWishlistPanel::LayoutText() const
{
    const QHeaderView* header = Grid->horizontalHeader();
    TGridState state;
    // Walks the visual positions and records the logical column at each one, so the text keeps the
    // user's column order as well as widths and hidden state.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        state.columns.push_back(
            {column, header->sectionSize(column), header->isSectionHidden(column)});
    }
    // The sort is written only while an indicator is shown; otherwise TGridState keeps its default
    // values.
    if (header->isSortIndicatorShown()) {
        state.sortColumn = header->sortIndicatorSection();
        state.sortAscending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    }
    return state.ToText();
}

void TWishlistPanel::ApplyLayout(const QString& text)
{
    // Parsing is given the column count, so the stored state is read against the wishlist's
    // columns.
    const TGridState state = TGridState::FromText(text, TWishlist::kColumnCount);
    QHeaderView* header = Grid->horizontalHeader();
    for (int visual = 0; visual < int(state.columns.size()); ++visual) {
        const TGridState::Column& c = state.columns[size_t(visual)];
        // Each stored column is moved into the next visual slot in turn. For example, the first
        // entry naming column 3 moves column 3 to position 0, shifting the others right.
        header->moveSection(header->visualIndex(c.index), visual);
        // A width of 0 leaves the current width.
        if (c.width > 0 && c.index != TWishlist::Image) Grid->setColumnWidth(c.index, c.width);
        // "DATA" is never offered.
        Grid->setColumnHidden(c.index, c.hidden || c.index == TWishlist::Data);
    }
}

bool TWishlistPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport()) {
        // When DragSource is set, a drag from any other widget, including one from outside the
        // application (null source), is ignored and consumed, so the table never offers a drop.
        // Drags from DragSource or its children pass on to the table.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (DragSource && drag->source() != DragSource &&
                !DragSource->isAncestorOf(qobject_cast<QWidget*>(drag->source()))) {
                drag->ignore();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
            if (index.isValid() && OnPlay) {
                Grid->setCurrentIndex(index);
                // Ctrl with the double click queues with QueueKeep; a plain double click starts
                // playback.
                OnPlay(index.row(), mouse->modifiers() & Qt::ControlModifier
                                        ? TWishlist::TPlayMode::QueueKeep
                                        : TWishlist::TPlayMode::Start);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
