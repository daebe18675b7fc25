#include "TActPlaylistPanel.h"

#include "TActPlayListView.h"

#include <QTabBar>
#include <QVBoxLayout>

TActPlaylistPanel::TActPlaylistPanel(TCurrentPlaylist& list, TPlaylistFill& fill, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ActPlaylistPanelContent"));
    FavoriteTabs = new QTabBar(this);
    FavoriteTabs->setObjectName(QStringLiteral("FavoriteTabs"));
    FavoriteTabs->setDocumentMode(true);
    FavoriteTabs->setExpanding(false);
    FavoriteTabs->addTab(QStringLiteral("Standard"));  // the default playlist "~~LAST~~"
    Grid = new TActPlayListView(list, fill, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FavoriteTabs);
    layout->addWidget(Grid, 1);
}
