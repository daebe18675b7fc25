#pragma once

#include "core/musicdb/DMMusicDB.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The navigator's tree of imported folders: one node per folder path component; a node of a
// folder that holds titles carries that folder's title list. Window thread only.
class TFolderTree {
public:
    struct Node {
        QString name;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        TTitleList titles;
        bool hasTitles = false;

        // The node's picture: 86 for a folder with titles, else 1 expanded and 10 collapsed.
        int ImageIndex(bool expanded) const { return hasTitles ? 86 : (expanded ? 1 : 10); }
        Node* Child(QStringView component) const;
        // The folder path this node stands for, with its closing separator.
        QString Path() const;
    };

    void Build(const TFolderMap& folders);
    void Clear() { roots_.clear(); }
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    std::vector<Node*> RootNodes() const;

    // The titles of a selection: with subfolders, every selected node and its descendants (each
    // node once, in selection order, descendants depth first); otherwise the focused node's.
    static TTitleList SelectionTitles(const std::vector<const Node*>& selected, const Node* focused,
                                      bool withSubfolders);
    // The node of a title's folder, walked from the roots without regard to letter case; none
    // when the path does not match completely.
    Node* Locate(const QString& filePath) const;
    // A folder path's components (the root separator dropped).
    static QStringList Components(QStringView folderPath);

    // The stored focus of the tree ("System" "last_db_selection"): the node's names from the root
    // joined by " | ", "--" for none; and back to the node (names trimmed, letter case ignored),
    // none when the text names no node completely.
    static QString SelectionText(const Node* node);
    Node* NodeOfSelectionText(const QString& text) const;

private:
    std::vector<std::unique_ptr<Node>> roots_;
};
