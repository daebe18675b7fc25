#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QWidget>

#include <functional>

class QTabBar;
class QToolButton;
class TActPlayListView;
class TCurrentPlaylist;
class TFavoriteTabs;
class TPlaylistFill;

// The panel "Aktuelle Playliste": the row of favourite tabs "FavPlaylists" above the grid, with
// the panel's buttons.
class TActPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    TActPlaylistPanel(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent = nullptr);

    // "Auswahl der Wunschliste hinzufügen" with the selected rows' titles, each file once.
    std::function<void(const TTitleList&)> OnAddToWishlist;
    // "Selektierten Titel vorhören" (button and popup item): the selected row's title, or none.
    std::function<void(TPlayerTitle*)> OnPreListen;
    // A tab clicked, a tab's close button.
    std::function<void(int index)> OnSelectTab;
    std::function<void(int index)> OnCloseTab;

    // The tab strip as the core's tabs say.
    void ShowTabs(const TFavoriteTabs& tabs);
    // The buttons whose command the grid leaves unset stay disabled.
    void UpdateButtons();

    QTabBar* FavoriteTabs = nullptr;
    QToolButton* AddToWishlistBtn = nullptr;
    QToolButton* CreateNewEmptyPlaylistBtn = nullptr;
    QToolButton* SavePlaylistBtn = nullptr;
    QToolButton* PlaylistClearAllBtn = nullptr;
    QToolButton* DeleteSelectedBtn = nullptr;
    QToolButton* PlaylistRandomBtn = nullptr;
    QToolButton* RemoveDoubleTitlesBtn = nullptr;
    QToolButton* ShowActiveTitleBtn = nullptr;
    QToolButton* ViewFolderBtn = nullptr;
    QToolButton* APPrePlaySelectedTitleBtn = nullptr;
    TActPlayListView* Grid = nullptr;

private:
    bool showingTabs_ = false;
};
