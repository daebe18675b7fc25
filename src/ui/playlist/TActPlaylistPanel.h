#pragma once

#include "core/titles/TPlayerTitle.h"

#include <QWidget>

#include <functional>

class QTabBar;
class QToolButton;
class TActPlayListView;
class TCurrentPlaylist;
class TPlaylistFill;

// The panel "Aktuelle Playliste": the row of favourite tabs above the grid.
// TODO(playlist-tree): the favourite tabs of the saved playlists; only "Standard" shows yet.
class TActPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    TActPlaylistPanel(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent = nullptr);

    // "Auswahl der Wunschliste hinzufügen" with the selected rows' titles, each file once.
    std::function<void(const TTitleList&)> OnAddToWishlist;
    // "Selektierten Titel vorhören" (button and popup item): the selected row's title, or none.
    std::function<void(TPlayerTitle*)> OnPreListen;

    QTabBar* FavoriteTabs = nullptr;
    QToolButton* AddToWishlistBtn = nullptr;
    QToolButton* APPrePlaySelectedTitleBtn = nullptr;
    TActPlayListView* Grid = nullptr;
};
