/*
 * Builds and queries a tree of folder nodes from a map of folder paths to title lists, matching
 * path components without regard to letter case. Each node owns its children through unique_ptr
 * and points back to its parent. Build, Locate and NodeOfSelectionText walk down from the roots
 * level by level, while Path and SelectionText walk up through the parent pointers. Build and
 * Clear drop the old roots, so every Node pointer handed out before then is destroyed with them.
 */
#include "TFolderTree.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace {

// Linear scan of one level that returns the first child whose name matches without letter case, or
// nullptr for no match or an empty level.
TFolderTree::Node* FindIn(const std::vector<std::unique_ptr<TFolderTree::Node>>& level,
                          QStringView component)
{
    for (const auto& candidate : level) {
        if (QStringView(candidate->name).compare(component, Qt::CaseInsensitive) == 0)
            return candidate.get();
    }
    return nullptr;
}

}  // namespace

TFolderTree::Node* TFolderTree::Node::Child(QStringView component) const
{
    return FindIn(children, component);
}

QString TFolderTree::Node::Path() const
{
    // Built from the node upwards, so a node "B" under root "A" gives "/A/B/".
    QString path = name + QLatin1Char('/');
    for (const Node* up = parent; up; up = up->parent) path.prepend(up->name + QLatin1Char('/'));
    return QLatin1Char('/') + path;
}

QStringList TFolderTree::Components(QStringView folderPath)
{
    QStringList parts;
    // Empty parts are skipped, so "/A//B/" gives ["A", "B"] and "/" gives an empty list.
    for (const QStringView part : folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << part.toString();
    return parts;
}

void TFolderTree::Build(const TFolderMap& folders)
{
    roots_.clear();
    // The children of every node by name without letter case, for this build only: a level of
    // thousands of folders is looked up, not walked, once per folder.
    QHash<std::pair<const Node*, QString>, Node*> byName;
    // Each folder path is walked from the roots, creating the nodes it lacks along the way.
    for (const auto& [folder, titles] : folders) {
        std::vector<std::unique_ptr<Node>>* level = &roots_;
        Node* parent = nullptr;
        Node* node = nullptr;
        for (const QStringView component :
             QStringView(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // Folders come in path order: mostly the child made or found last.
            if (!level->empty() &&
                QStringView(level->back()->name).compare(component, Qt::CaseInsensitive) == 0) {
                node = level->back().get();
            } else {
                // The key pairs the parent with the case-folded name, so "Rock" and "ROCK" under
                // one parent share a node, and the node keeps the spelling seen first.
                std::pair<const Node*, QString> key{parent, component.toString().toCaseFolded()};
                node = byName.value(key);
                if (!node) {
                    auto created = std::make_unique<Node>();
                    created->name = component.toString();
                    created->parent = parent;
                    node = created.get();
                    level->push_back(std::move(created));
                    byName.insert(std::move(key), node);
                }
            }
            parent = node;
            level = &node->children;
        }
        // A path with no components, such as "" or "/", creates no node and attaches no titles.
        if (!node) continue;
        // Appended rather than assigned, so two paths that differ only in letter case merge their
        // lists in map order.
        node->titles.insert(node->titles.end(), titles.begin(), titles.end());
        node->hasTitles = true;
    }
}

std::vector<TFolderTree::Node*> TFolderTree::RootNodes() const
{
    std::vector<Node*> nodes;
    for (const auto& root : roots_) nodes.push_back(root.get());
    return nodes;
}

TTitleList TFolderTree::SelectionTitles(const std::vector<const Node*>& selected,
                                        const Node* focused, bool withSubfolders)
{
    TTitleList titles;
    if (!withSubfolders) {
        if (focused) titles = focused->titles;
        return titles;
    }
    QSet<const Node*> done;
    // The recursion needs std::function because the lambda calls itself; the done set takes a
    // child selected together with its parent only once.
    const std::function<void(const Node*)> take = [&](const Node* node) {
        if (done.contains(node)) return;
        done.insert(node);
        titles.insert(titles.end(), node->titles.begin(), node->titles.end());
        for (const auto& child : node->children) take(child.get());
    };
    for (const Node* node : selected) take(node);
    return titles;
}

TFolderTree::Node* TFolderTree::Locate(const QString& filePath) const
{
    // The file name after the last slash is dropped: "/Music/Rock/a.mp3" looks up Music, then
    // Rock, while "a.mp3" or "/a.mp3" gives nullptr.
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return nullptr;
    const QStringList components = Components(QStringView(filePath).left(slash));
    if (components.isEmpty()) return nullptr;
    const std::vector<std::unique_ptr<Node>>* level = &roots_;
    Node* node = nullptr;
    for (const QString& component : components) {
        node = FindIn(*level, component);
        if (!node) return nullptr;
        level = &node->children;
    }
    return node;
}

QString TFolderTree::SelectionText(const Node* node)
{
    QStringList names;
    // For root "A" with child "B" this gives "A | B"; a null node gives "--".
    for (const Node* up = node; up; up = up->parent) names.prepend(up->name);
    return names.isEmpty() ? QStringLiteral("--") : names.join(QStringLiteral(" | "));
}

TFolderTree::Node* TFolderTree::NodeOfSelectionText(const QString& text) const
{
    if (text.isEmpty() || text == QLatin1String("--")) return nullptr;
    const std::vector<std::unique_ptr<Node>>* level = &roots_;
    Node* node = nullptr;
    // This is the reverse of SelectionText; every name must match at its level, or the result is
    // nullptr.
    for (const QString& name : text.split(QStringLiteral(" | "))) {
        node = FindIn(*level, name.trimmed());
        if (!node) return nullptr;
        level = &node->children;
    }
    return node;
}
