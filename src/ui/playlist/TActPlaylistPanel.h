#pragma once

#include <QWidget>

class QTabBar;
class TActPlayListView;
class TCurrentPlaylist;
class TPlaylistFill;

// The panel "Aktuelle Playliste": the row of favourite tabs above the grid.
// TODO(playlist-tree): the favourite tabs of the saved playlists; only "Standard" shows yet.
class TActPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    TActPlaylistPanel(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent = nullptr);

    QTabBar* FavoriteTabs = nullptr;
    TActPlayListView* Grid = nullptr;
};
