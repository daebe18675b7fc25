#pragma once

#include <QWidget>

class QTabWidget;
class QToolButton;
class TDirTreeView;
class TFolderTree;
class TPlaylistTreeView;
class TSavedPlaylists;

// The panel "Musik Navigator": the group "Importierte Verzeichnisse" with the folder tree and
// the group "Playlisten" with the playlist tree, each with its buttons.
class TMusicNavigator : public QWidget {
    Q_OBJECT
public:
    TMusicNavigator(TFolderTree& tree, TSavedPlaylists& playlists, QWidget* parent = nullptr);

    // Whether the imported-folders group is the one shown.
    bool FoldersShown() const;
    void ShowFolders();
    bool PlaylistsShown() const;
    void ShowPlaylists();

    TPlaylistTreeView* PlaylistTree = nullptr;
    QToolButton* LoadPlaylistBtn = nullptr;
    QToolButton* LoadPlaylistAndPlayBtn = nullptr;
    QToolButton* AddPlaylistBtn = nullptr;
    QToolButton* InsertPlaylistBtn = nullptr;
    QToolButton* NewGroupBtn = nullptr;
    QToolButton* NewSubgroupBtn = nullptr;
    QToolButton* SavePlaylistBtn = nullptr;
    QToolButton* UseSubfolderBtn = nullptr;

    QTabWidget* Groups = nullptr;
    TDirTreeView* DirTree = nullptr;
    QToolButton* ViewChildsBtn = nullptr;
    QToolButton* SelectRootsBtn = nullptr;
    QToolButton* LoadFolderBtn = nullptr;
    QToolButton* AddDirBtn = nullptr;
    QToolButton* InsertDirBtn = nullptr;
};
