/*
 * Mirrors a folder tree in a tree widget. Each item stores its node's address in UserRole data,
 * which NodeOf reads back and ItemOf matches while descending from the roots. Rebuild recreates
 * all items. The rebuilding_ flag keeps selection changes during rebuilding, SelectAllRoots and
 * LocateFolder's collapse from reaching OnSelectionTitles. The folder tree turns the selected
 * nodes into titles, which feed drags, and Ctrl+Up is handed to OnAppendToPlaylist.
 */
#include "TDirTreeView.h"

#include "ui/widgets/TTreeIcons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>

TDirTreeView::TDirTreeView(TFolderTree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree)
{
    setObjectName(QStringLiteral("DirTree"));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Verzeichniss")});
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A selection change is announced only outside the sections that set rebuilding_.
        if (!rebuilding_ && OnSelectionTitles) OnSelectionTitles();
    });
    connect(this, &QTreeWidget::itemExpanded, this, &TDirTreeView::UpdateIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, &TDirTreeView::UpdateIcon);
}

const TFolderTree::Node* TDirTreeView::NodeOf(const QTreeWidgetItem* item)
{
    // AddItems stores the node's address as an integer in UserRole data. A null item gives a null
    // node.
    return item ? reinterpret_cast<const TFolderTree::Node*>(
                      item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

void TDirTreeView::Rebuild()
{
    rebuilding_ = true;
    // With updates off and rebuilding_ set, the selection signals raised by clear() and the
    // insertion go unanswered, and the view repaints once.
    setUpdatesEnabled(false);
    clear();
    // The items are made apart and handed to the view in one insertion per root level.
    QList<QTreeWidgetItem*> roots;
    roots.reserve(qsizetype(tree_.Roots().size()));
    for (const auto& root : tree_.Roots()) {
        auto* item = new QTreeWidgetItem;
        // A root's whole subtree is built before the root joins the view.
        AddItems(item, *root);
        roots.append(item);
    }
    addTopLevelItems(roots);
    setUpdatesEnabled(true);
    rebuilding_ = false;
}

void TDirTreeView::AddItems(QTreeWidgetItem* item, const TFolderTree::Node& node)
{
    item->setText(0, node.name);
    // This must come before UpdateIcon, which reads the node back through this data.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(&node)));
    UpdateIcon(item);
    if (node.children.empty()) return;
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(node.children.size()));
    for (const auto& child : node.children) {
        auto* childItem = new QTreeWidgetItem;
        AddItems(childItem, *child);
        children.append(childItem);
    }
    item->addChildren(children);
}

void TDirTreeView::UpdateIcon(QTreeWidgetItem* item)
{
    const TFolderTree::Node* node = NodeOf(item);
    if (!node) return;
    // One shared icon per kind: a node's own copy cost a read of the picture files and its
    // pixmaps.
    switch (node->ImageIndex(item->isExpanded())) {
        // The node's image index picks one of three shared icons: 86 the drive icon, 1 the open
        // folder, and any other value the closed folder. Expanding or collapsing an item calls
        // this again.
        case 86:
            item->setIcon(0, TTreeIcons::Of(QStyle::SP_DriveCDIcon));
            break;
        case 1:
            item->setIcon(0, TTreeIcons::Of(QStyle::SP_DirOpenIcon));
            break;
        default:
            item->setIcon(0, TTreeIcons::Of(QStyle::SP_DirClosedIcon));
            break;
    }
}

TTitleList TDirTreeView::SelectionTitles() const
{
    std::vector<const TFolderTree::Node*> selected;
    for (const QTreeWidgetItem* item : selectedItems()) selected.push_back(NodeOf(item));
    // The folder tree decides which titles the selected nodes give, using the current item and
    // ShowSubfolders.
    return TFolderTree::SelectionTitles(selected, NodeOf(currentItem()), ShowSubfolders);
}

void TDirTreeView::SelectAllRoots()
{
    // The selection changes below are silenced and then announced once at the end.
    rebuilding_ = true;
    clearSelection();
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setSelected(true);
    // The first root becomes current without changing the selection just made.
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    rebuilding_ = false;
    if (OnSelectionTitles) OnSelectionTitles();
}

bool TDirTreeView::LocateFolder(const QString& filePath)
{
    QTreeWidgetItem* item = ItemOf(tree_.Locate(filePath));
    // If no item matches the located node, the view is left as it was.
    if (!item) return false;
    rebuilding_ = true;
    collapseAll();
    clearSelection();
    // Only the collapse and the clearing are silent. The selection changes below go through
    // itemSelectionChanged to OnSelectionTitles.
    rebuilding_ = false;
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
    return true;
}

void TDirTreeView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Up is consumed here and never reaches the base class, even when no callback is set.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Up) {
        event->accept();
        if (OnAppendToPlaylist) OnAppendToPlaylist();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QMimeData* TDirTreeView::mimeData(const QList<QTreeWidgetItem*>&) const
{
    QStringList paths;
    // The items Qt passes are ignored. The drag carries the file names of all titles of the
    // selection, joined by newlines as UTF-8.
    for (const TTitleRef& title : SelectionTitles()) {
        if (const TPlayerTitle* t = title.Get()) paths << t->FileName;
    }
    // Without any file name there is no mime data, so no drag starts.
    if (paths.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kTitlesMime), paths.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

QString TDirTreeView::FocusedPathText() const
{
    return TFolderTree::SelectionText(NodeOf(currentItem()));
}

bool TDirTreeView::FocusPathText(const QString& text)
{
    QTreeWidgetItem* item = ItemOf(tree_.NodeOfSelectionText(text));
    if (!item) return false;
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

QTreeWidgetItem* TDirTreeView::ItemOf(const TFolderTree::Node* node) const
{
    if (!node) return nullptr;
    // The item path from the root down to the node.
    std::vector<const TFolderTree::Node*> chain;
    // Ancestors are collected through parent links, each put in front, so the chain runs from the
    // root down to the node.
    for (const TFolderTree::Node* up = node; up; up = up->parent) chain.insert(chain.begin(), up);
    QTreeWidgetItem* item = nullptr;
    // The walk descends one level per chain step, looking among the current item's children, or
    // the top-level items at first, for the item holding that node. A missing step gives null.
    for (const TFolderTree::Node* step : chain) {
        const int count = item ? item->childCount() : topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* candidate = item ? item->child(i) : topLevelItem(i);
            if (NodeOf(candidate) == step) next = candidate;
        }
        if (!next) return nullptr;
        item = next;
    }
    return item;
}
