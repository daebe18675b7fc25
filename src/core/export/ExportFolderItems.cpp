#include "ExportFolderItems.h"

#include <algorithm>

namespace {

// A root of the folder tree may be named like "/"; its separators would make the path absolute.
QString Plain(const QString& name)
{
    QString plain = name;
    plain.remove(QLatin1Char('/'));
    return plain;
}

void Collect(const TFolderTree::Node& node, const QString& relative,
             std::vector<TExportFolderItem>& items)
{
    TExportFolderItem item{relative, {}};
    for (const TTitleRef& title : node.titles) {
        if (const TPlayerTitle* t = title.Get()) item.files << t->FileName;
    }
    if (!item.files.isEmpty()) items.push_back(std::move(item));
    for (const auto& child : node.children)
        Collect(*child, relative + QLatin1Char('/') + Plain(child->name), items);
}

}  // namespace

std::vector<TExportFolderItem> ExportFolderItems(
    const std::vector<const TFolderTree::Node*>& selected)
{
    std::vector<TExportFolderItem> items;
    for (const TFolderTree::Node* node : selected) {
        // A node below another selected node is already part of that node's list.
        bool covered = false;
        for (const TFolderTree::Node* up = node->parent; up && !covered; up = up->parent)
            covered = std::find(selected.begin(), selected.end(), up) != selected.end();
        if (!covered) Collect(*node, Plain(node->name), items);
    }
    return items;
}
