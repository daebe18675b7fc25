#pragma once

#include "TChangeBatch.h"

#include "core/musicdb/DMPlayList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One node of the playlist tree: a group (no playlist) or a saved playlist. The text is one part
// of the playlist's name; the name is the texts from the top level down joined by "\".
class TPlaylistNode {
public:
    QString Text;
    TPlayListRef Playlist;
    bool IsPlaylist = false;
    bool Fav = false;  // the check box "Fav": the playlist has a favourite tab
    bool Expanded = false;
    bool Selected = false;
    TPlaylistNode* Parent = nullptr;  // the invisible root for top-level nodes
    std::vector<std::unique_ptr<TPlaylistNode>> Children;

    bool IsGroup() const { return !IsPlaylist; }
    bool IsTopLevel() const { return Parent && !Parent->Parent; }
    // A top-level group of the statistics or import playlists.
    bool IsSystemGroup() const;
    int Row() const;  // index among the siblings
    bool IsAtOrBelow(const TPlaylistNode* ancestor) const;
};

// The playlist tree: built from the playlists' names, siblings kept in their order (groups first,
// system groups first among groups, then the locale's case-sensitive text order, reversible).
// Window thread only.
class TPlaylistTree {
public:
    using TNamedNodes = std::vector<std::pair<QString, TPlaylistNode*>>;

    TPlaylistTree();

    TPlaylistNode& Root() { return root_; }
    const TPlaylistNode& Root() const { return root_; }
    bool Descending() const { return descending_; }
    void SetDescending(bool descending);

    static bool IsSystemGroupName(const QString& text);
    // "~~LAST~~" and "~~JINGLE~~" never get a node.
    static bool IsHiddenPlaylistName(const QString& name);
    // Parts separated by "\": an empty part before a "\" is kept, an empty last part dropped.
    static QStringList SplitPath(const QString& text);
    static QString NodePath(const TPlaylistNode* node, bool keepTrailing = false);
    static QString RelativePath(const TPlaylistNode* ancestor, const TPlaylistNode* node);
    // The children's texts with their nodes, system groups left out (null: the top level).
    TNamedNodes ChildNames(const TPlaylistNode* node) const;
    static QStringList Names(const TNamedNodes& named);

    // Walks the path from the top level, reusing children of equal text (letter case ignored).
    TPlaylistNode* AddPath(const QString& path, DMPlayList* playlist, bool makeVisible);
    // A new child in its sorted place (parent null: the top level).
    TPlaylistNode* AddNode(TPlaylistNode* parent, const QString& text, DMPlayList* playlist);
    TPlaylistNode* FindNodeOfObject(const DMPlayList* playlist) const;
    std::vector<TPlaylistNode*> SelectedNodesWithDescendants() const;
    // Every playlist node at or below the node, in tree order.
    static std::vector<TPlaylistNode*> PlaylistNodes(TPlaylistNode* node);
    // Calls visit for every node in tree order (root left out).
    void ForEach(const std::function<void(TPlaylistNode&)>& visit) const;

    void DeleteNode(TPlaylistNode* node);
    void Clear();
    // Gives the node a new text and its sorted place.
    void SetText(TPlaylistNode* node, const QString& text);
    // Moves the node below newParent (null: the top level) with the first free text among the
    // new siblings. False, and nothing moves, when newParent is the node or lies below it.
    bool MoveNode(TPlaylistNode* node, TPlaylistNode* newParent);
    // The text the node would carry among the children of parent: "%s (%d)" while taken.
    QString UniqueText(const TPlaylistNode* node, const TPlaylistNode* parent) const;

    void ExpandAll();
    // Collapses the system groups and everything below them.
    void CollapseSystemGroups();
    // Expands every ancestor so that the node can be seen.
    static void MakeVisible(TPlaylistNode* node);

    TPlaylistNode* Focused() const { return focused_; }
    void SetFocused(TPlaylistNode* node);
    void SelectOnly(TPlaylistNode* node);
    // "last_pl_selection": the focused node's texts from the top level joined by " | ".
    QString FocusPathText() const;
    // Descends by exact texts as far as the parts lead and focuses the deepest node reached.
    void RestoreFocus(const QString& pathText);

    // Sibling order.
    bool Less(const TPlaylistNode& a, const TPlaylistNode& b) const;

    // Nodes were added, removed, renamed or moved, or their check boxes changed; the view
    // brings its items in line (items of unchanged nodes stay).
    std::function<void()> OnChanged;
    void NotifyChanged() { Changed(); }

    // Holds OnChanged back while it lives and sends it once at its end when anything changed, so
    // that a build of many nodes (the start, a purge) is drawn once, not once per node.
    using TBatch = TChangeBatch<TPlaylistTree>;

private:
    void Insert(TPlaylistNode* parent, std::unique_ptr<TPlaylistNode> node);
    std::unique_ptr<TPlaylistNode> Take(TPlaylistNode* node);
    void SortAll(TPlaylistNode& node);
    void Changed();

    TPlaylistNode root_;
    TPlaylistNode* focused_ = nullptr;
    bool descending_ = false;
    TBatch::THold hold_;
    friend TBatch;
};
