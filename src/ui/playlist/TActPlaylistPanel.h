#pragma once

#include <QWidget>

class QTabBar;
class TActPlayListView;
class TCurrentPlaylist;

// The panel "Aktuelle Playliste": the row of favourite tabs above the grid.
class TActPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    TActPlaylistPanel(TCurrentPlaylist& list, QWidget* parent = nullptr);

    QTabBar* FavoriteTabs = nullptr;
    TActPlayListView* Grid = nullptr;
};
