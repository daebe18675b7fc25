#pragma once

#include <QWidget>

class QTabWidget;
class QToolButton;
class TDirTreeView;
class TFolderTree;

// The panel "Musik Navigator": the group "Importierte Verzeichnisse" with the folder tree and its
// buttons.
// TODO(playlist-tree): the group of saved playlists as a second page.
class TMusicNavigator : public QWidget {
    Q_OBJECT
public:
    TMusicNavigator(TFolderTree& tree, QWidget* parent = nullptr);

    // Whether the imported-folders group is the one shown.
    bool FoldersShown() const;
    void ShowFolders();

    QTabWidget* Groups = nullptr;
    TDirTreeView* DirTree = nullptr;
    QToolButton* ViewChildsBtn = nullptr;
    QToolButton* SelectRootsBtn = nullptr;
    QToolButton* LoadFolderBtn = nullptr;
    QToolButton* AddDirBtn = nullptr;
    QToolButton* InsertDirBtn = nullptr;
};
