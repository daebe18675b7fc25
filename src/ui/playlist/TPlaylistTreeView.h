#pragma once

#include <QTreeWidget>

#include <functional>

class TPlaylistNode;
class TSavedPlaylists;

// The tree "PlaylistTree" of the navigator's group "Playlisten": columns "Name" and "Fav",
// drawn from the core's playlist tree and rebuilt whenever it changes. Selection, the "Fav"
// boxes, keys and drags go to the core's commands.
class TPlaylistTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TPlaylistTreeView(TSavedPlaylists& playlists, QWidget* parent = nullptr);

    static constexpr const char* kNodeMime = "application/x-duomix-playlist-node";
    // Full names of the dragged playlists, one a line (the export panel's drops).
    static constexpr const char* kPlaylistsMime = "application/x-duomix-playlists";

    void Rebuild();
    TPlaylistNode* NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const TPlaylistNode* node) const;
    void ApplyFont(int size, bool bold, bool italic);
    void ShowContextMenu(const QPoint& globalPos);

    // Set by the window: the context menu's commands; unset entries stay disabled.
    std::function<void(bool play)> OnOpen;
    std::function<void()> OnAppend;
    std::function<void()> OnInsert;
    std::function<void()> OnOptions;
    std::function<void(int size, bool bold, bool italic)> OnFontChanged;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SelectionToCore();
    void RebuildLater();

    TSavedPlaylists& playlists_;
    bool rebuilding_ = false;
    bool inHandler_ = false;
    bool rebuildPending_ = false;
    int fontSize_ = 8;
    bool bold_ = false;
    bool italic_ = false;
};
