/*
 * A QTreeWidget that mirrors the core's TPlaylistTree: every item keeps a raw pointer to its node
 * under kNodeRole, and Rebuild reconciles the items with the nodes, reusing items and touching
 * only properties that differ. Changes flow both ways. The tree's OnChanged leads to a rebuild,
 * while selection, current item, expansion and the Fav boxes are written back to the nodes or to
 * TSavedPlaylists. Two flags keep the directions apart: rebuilding_ mutes the item signals Rebuild
 * itself causes, and inHandler_ postpones a rebuild asked for from inside an item signal to the
 * event loop. Drops within the tree are applied later through TSavedPlaylists::Drop.
 */
#include "TPlaylistTreeView.h"

#include "ui/widgets/TFontMenu.h"
#include "ui/widgets/TTreeIcons.h"

#include "TActPlayListView.h"

#include "core/playlist/TSavedPlaylists.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

// Column 0 holds the node pointer as void*; NodeOf reads it back.
constexpr int kNodeRole = Qt::UserRole + 1;
// The kind of standard picture the item shows, so that it is set only when it changes.
constexpr int kIconRole = Qt::UserRole + 2;

void SetIcon(QTreeWidgetItem* item, QStyle::StandardPixmap kind)
{
    if (item->data(0, kIconRole) == QVariant(int(kind))) return;
    item->setData(0, kIconRole, int(kind));
    item->setIcon(0, TTreeIcons::Of(kind));
}

QStyle::StandardPixmap IconOf(const TPlaylistNode& node)
{
    // A playlist shows a file picture; a group shows an open or closed folder following its
    // Expanded flag.
    if (node.IsPlaylist) return QStyle::SP_FileIcon;
    return node.Expanded ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
}

// Item signals arrive while Qt still works on the item: the rebuild waits for their end.
struct HandlerGuard {
    bool& flag;
    // The flag is set for the guard's lifetime and cleared on every way out of the scope.
    explicit HandlerGuard(bool& f) : flag(f) { flag = true; }
    ~HandlerGuard() { flag = false; }
};

}  // namespace

TPlaylistTreeView::TPlaylistTreeView(TSavedPlaylists& playlists, QWidget* parent)
    : QTreeWidget(parent), playlists_(playlists)
{
    setObjectName(QStringLiteral("PlaylistTree"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Fav")});
    // Name takes the free width, Fav only what its check box needs.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(viewport()->mapToGlobal(pos)); });
    // Both signals are handled because moving the current item without changing the selection,
    // e.g. with Ctrl+arrow, emits only currentItemChanged.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!rebuilding_) SelectionToCore();
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (!rebuilding_) SelectionToCore();
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Expansion done by Rebuild is skipped, since it comes from the node's own value.
        if (TPlaylistNode* node = NodeOf(item); node && !rebuilding_) {
            node->Expanded = true;
            SetIcon(item, IconOf(*node));
        }
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TPlaylistNode* node = NodeOf(item); node && !rebuilding_) {
            node->Expanded = false;
            SetIcon(item, IconOf(*node));
        }
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        TPlaylistNode* node = NodeOf(item);
        // Only the Fav box of a playlist is handled; group items carry no check state.
        if (rebuilding_ || column != 1 || !node || !node->IsPlaylist) return;
        const bool checked = item->checkState(1) == Qt::Checked;
        // An emission where the box already matches the node needs no command.
        if (checked == node->Fav) return;
        // While the guard is up, a tree change caused by SetFavoriteChecked only schedules the
        // rebuild, so the item Qt is still working on is not moved or deleted under it.
        const HandlerGuard guard(inHandler_);
        playlists_.SetFavoriteChecked(node, checked);
    });
    // Every change of the core tree leads to a rebuild, at once or deferred.
    playlists_.Tree().OnChanged = [this] { RebuildLater(); };
    Rebuild();
}

TPlaylistNode* TPlaylistTreeView::NodeOf(const QTreeWidgetItem* item) const
{
    // A null item gives a null node, and so does an item without the role, since an empty QVariant
    // yields a null pointer.
    return item ? static_cast<TPlaylistNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* TPlaylistTreeView::ItemOf(const TPlaylistNode* node) const
{
    // A linear walk over all items; the const_cast is needed because the iterator takes a
    // non-const widget.
    for (QTreeWidgetItemIterator it(const_cast<TPlaylistTreeView*>(this)); *it; ++it) {
        if (NodeOf(*it) == node) return *it;
    }
    return nullptr;
}

void TPlaylistTreeView::RebuildLater()
{
    // Outside an item handler the rebuild runs at once. Inside one, rebuildPending_ folds any
    // number of requests into one zero-delay timer.
    if (!inHandler_) {
        Rebuild();
        return;
    }
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        Rebuild();
    });
}

void TPlaylistTreeView::Rebuild()
{
    rebuilding_ = true;
    // Resets rebuilding_ on every exit from Rebuild.
    struct End {
        bool& flag;
        ~End() { flag = false; }
    } end{rebuilding_};
    // Kept for the case where no node is focused, when the view should stay where it was.
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    const TPlaylistTree& tree = playlists_.Tree();
    // The items by their nodes, before any of them moves. A node's item is kept and only what
    // differs is set on it: a change of one node changes one item.
    QHash<const TPlaylistNode*, QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(this); *it; ++it) items.insert(NodeOf(*it), *it);
    // Items taken out of a level that has fewer nodes now; freed at the end unless their node
    // turned up below another parent meanwhile.
    std::vector<QTreeWidgetItem*> spare;
    QTreeWidgetItem* current = nullptr;
    const auto childAt = [this](QTreeWidgetItem* parent, int i) {
        return parent ? parent->child(i) : topLevelItem(i);
    };
    const auto childCount = [this](QTreeWidgetItem* parent) {
        return parent ? parent->childCount() : topLevelItemCount();
    };
    const auto detach = [this](QTreeWidgetItem* item) {
        if (QTreeWidgetItem* parent = item->parent()) {
            parent->takeChild(parent->indexOfChild(item));
        } else if (const int top = indexOfTopLevelItem(item); top >= 0) {
            takeTopLevelItem(top);
        }
    };
    const std::function<void(const TPlaylistNode&, QTreeWidgetItem*)> sync =
        [&](const TPlaylistNode& parent, QTreeWidgetItem* parentItem) {
            int row = 0;
            for (const auto& child : parent.Children) {
                TPlaylistNode* node = child.get();
                QTreeWidgetItem* item = items.value(node);
                // A node gets a new item or has its item moved when the item is not already at
                // this row. Example: nodes A, B, C with items A and C only; at row 1, B gets a new
                // item inserted there, which pushes C's item to row 2 where it matches.
                if (!item || item != childAt(parentItem, row)) {
                    if (item) {
                        // A new item is in no tree yet; detach on a spare item already taken out
                        // does nothing.
                        detach(item);
                    } else {
                        item = new QTreeWidgetItem;
                        items.insert(node, item);
                    }
                    if (parentItem)
                        parentItem->insertChild(row, item);
                    else
                        insertTopLevelItem(row, item);
                }
                ++row;
                if (item->text(0) != node->Text) item->setText(0, node->Text);
                if (NodeOf(item) != node)
                    item->setData(0, kNodeRole, QVariant::fromValue<void*>(node));
                SetIcon(item, IconOf(*node));
                Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                                      Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                                      Qt::ItemIsDropEnabled;
                // Whether a node may be dragged is left to the core.
                if (!TSavedPlaylists::CanDrag(node)) flags &= ~Qt::ItemIsDragEnabled;
                if (item->flags() != flags) item->setFlags(flags);
                if (node->IsPlaylist) {
                    const Qt::CheckState fav = node->Fav ? Qt::Checked : Qt::Unchecked;
                    // Without the validity test, an item with no check data would read as
                    // Unchecked and a false Fav would never create the box.
                    if (!item->data(1, Qt::CheckStateRole).isValid() || item->checkState(1) != fav)
                        item->setCheckState(1, fav);
                } else if (item->data(1, Qt::CheckStateRole).isValid()) {
                    // Removing the check state hides the box on groups.
                    item->setData(1, Qt::CheckStateRole, QVariant());
                }
                // Children are synced before the expanded state is applied, so the item already
                // has its children when it opens.
                sync(*node, item);
                if (item->isExpanded() != node->Expanded) item->setExpanded(node->Expanded);
                if (item->isSelected() != node->Selected) item->setSelected(node->Selected);
                if (node == tree.Focused()) current = item;
            }
            // Items past the node count are taken out but kept, because the items map still points
            // at them and a later part of the walk may claim them for a node that moved elsewhere.
            while (childCount(parentItem) > row) {
                QTreeWidgetItem* surplus = childAt(parentItem, row);
                detach(surplus);
                spare.push_back(surplus);
            }
        };
    sync(tree.Root(), nullptr);
    for (QTreeWidgetItem* item : spare) {
        // Only items no later level took back are freed; deleting one frees its remaining children
        // too.
        if (!item->parent() && indexOfTopLevelItem(item) < 0) delete item;
    }
    if (current) {
        // NoUpdate keeps the selection just copied from the nodes.
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        scrollToItem(current);
    } else {
        if (currentItem())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (verticalScrollBar()) verticalScrollBar()->setValue(scroll);
    }
}

void TPlaylistTreeView::SelectionToCore()
{
    TPlaylistTree& tree = playlists_.Tree();
    // The whole selection is rewritten from the widget: every node is cleared, the selected ones
    // are marked, then the focus is set and reported.
    tree.ForEach([](TPlaylistNode& n) { n.Selected = false; });
    for (QTreeWidgetItem* item : selectedItems()) {
        if (TPlaylistNode* node = NodeOf(item)) node->Selected = true;
    }
    tree.SetFocused(NodeOf(currentItem()));
    playlists_.FocusChanged();
}

void TPlaylistTreeView::ApplyFont(int size, bool bold, bool italic)
{
    // Kept so the context menu can show the present font settings.
    fontSize_ = size;
    bold_ = bold;
    italic_ = italic;
    setFont(WithViewFont(font(), {size, bold, italic}));
}

void TPlaylistTreeView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const auto add = [&menu](const QString& text, const std::function<void()>& action,
                             bool enabled = true) {
        return AddMenuEntry(menu, text, action, enabled);
    };
    // Playlist-only entries depend on the focused node being a playlist, not a group.
    const bool playlistFocused = playlists_.FocusedPlaylist() != nullptr;
    // OnOpen(true) plays the playlist, OnOpen(false) only uses it.
    add(QStringLiteral("Playliste abspielen"),
        OnOpen ? std::function<void()>([this] { OnOpen(true); }) : nullptr, playlistFocused);
    add(QStringLiteral("Playliste verwenden"),
        OnOpen ? std::function<void()>([this] { OnOpen(false); }) : nullptr, playlistFocused);
    add(QStringLiteral("Playliste anhängen"), OnAppend);
    add(QStringLiteral("Playliste einfügen"), OnInsert, playlistFocused);
    menu.addSeparator();
    add(QStringLiteral("Neue Gruppe..."), [this] { playlists_.NewGroup(); });
    add(QStringLiteral("Neue Untergruppe..."), [this] { playlists_.NewSubgroup(); });
    // The check box entry is built directly so its state follows the setting and a toggle writes
    // it back.
    QAction* below = menu.addAction(QStringLiteral("Unterordner darstellen"));
    below->setCheckable(true);
    below->setChecked(playlists_.UsePlaylistSubfolder());
    connect(below, &QAction::toggled, this,
            [this](bool on) { playlists_.SetUsePlaylistSubfolder(on); });
    menu.addSeparator();
    add(QStringLiteral("Playliste speichern..."), [this] { playlists_.SaveUnderSelection(); });
    add(
        QStringLiteral("Auswahl löschen ..."), [this] { playlists_.RemoveSelection(); },
        playlists_.Tree().Focused() != nullptr);
    add(
        QStringLiteral("Playliste überschreiben..."), [this] { playlists_.OverwriteSelected(); },
        playlistFocused);
    add(
        QStringLiteral("Umbenennen..."), [this] { playlists_.Rename(); },
        playlists_.Tree().Focused() != nullptr);
    menu.addSeparator();
    AddFontEntries(menu, {fontSize_, bold_, italic_}, [this](const TViewFont& font) {
        ApplyFont(font.size, font.bold, font.italic);
        if (OnFontChanged) OnFontChanged(fontSize_, bold_, italic_);
    });
    menu.addSeparator();
    add(QStringLiteral("Optionen..."), OnOptions);
    // exec blocks until an entry is chosen or the menu is closed.
    menu.exec(globalPos);
}

void TPlaylistTreeView::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl, Alt and Shift are kept, so extra modifiers such as the keypad flag on keypad
    // arrows don't break the comparisons below.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int key = event->key();
    QTreeWidgetItem* item = currentItem();
    if (mods == Qt::NoModifier && key == Qt::Key_F2) {
        playlists_.Rename();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        playlists_.RemoveSelection();
    } else if (mods == Qt::NoModifier && key == Qt::Key_Left && item) {
        // Collapses an open node with children, otherwise goes to the parent.
        if (item->isExpanded() && item->childCount() > 0) {
            item->setExpanded(false);
        } else if (item->parent()) {
            setCurrentItem(item->parent());
        }
    } else if (mods == Qt::NoModifier && key == Qt::Key_Right && item) {
        if (item->childCount() > 0) item->setExpanded(true);
    } else if (key == Qt::Key_Menu) {
        ShowContextMenu(mapToGlobal(QPoint(0, 0)));
    } else {
        // Other keys keep the default handling; returning skips the extra accept.
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPlaylistTreeView::startDrag(Qt::DropActions)
{
    TPlaylistNode* node = NodeOf(currentItem());
    if (!TSavedPlaylists::CanDrag(node)) return;
    auto* mime = new QMimeData;
    // The node is written as a decimal pointer value, meaningful only within this process; the
    // drop itself uses the current item.
    mime->setData(QString::fromLatin1(kNodeMime),
                  QByteArray::number(reinterpret_cast<quintptr>(node)));
    // The titles for the current playlist's grid, the names for the export panel.
    QStringList paths;
    for (const TTitleRef& title : playlists_.SelectedPlaylistTitles()) paths << title->FileName;
    mime->setData(QString::fromLatin1(TActPlayListView::kTitlesMime), paths.join('\n').toUtf8());
    QStringList names;
    for (const TPlaylistNode* selected : playlists_.Tree().SelectedNodesWithDescendants()) {
        if (selected->IsPlaylist && selected->Playlist) names << selected->Playlist->Name();
    }
    mime->setData(QString::fromLatin1(kPlaylistsMime), names.join('\n').toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copy is the default for targets outside this tree.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::CopyAction);
}

void TPlaylistTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only this tree's own drags carrying a node are accepted.
    if (event->source() == this && event->mimeData()->hasFormat(QString::fromLatin1(kNodeMime))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlaylistTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TPlaylistTreeView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) return;
    // The dragged node is the current one: the pointer in the data only names it.
    TPlaylistNode* node = NodeOf(currentItem());
    // Dropping on empty space gives a null target, which is passed to Drop as it is.
    TPlaylistNode* target = NodeOf(itemAt(event->position().toPoint()));
    // IgnoreAction reports that Qt moved nothing; the move itself is left to the core.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // Deferred so the rebuild that Drop causes runs after the drag has finished.
    QTimer::singleShot(0, this, [this, node, target] {
        // Both still in the tree? The drag may have outlived a rebuild.
        if (ItemOf(node) && (!target || ItemOf(target))) playlists_.Drop(node, target);
    });
}
