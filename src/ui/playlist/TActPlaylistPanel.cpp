#include "TActPlaylistPanel.h"

#include "TActPlayListView.h"
#include "core/playlist/TCurrentPlaylist.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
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
    AddToWishlistBtn = new QToolButton(this);
    AddToWishlistBtn->setObjectName(QStringLiteral("PL_AddSelectedTitleToWishlist"));
    AddToWishlistBtn->setText(QStringLiteral("Auswahl der Wunschliste hinzufügen"));
    AddToWishlistBtn->setToolTip(AddToWishlistBtn->text());
    AddToWishlistBtn->setAutoRaise(true);
    APPrePlaySelectedTitleBtn = new QToolButton(this);
    APPrePlaySelectedTitleBtn->setObjectName(QStringLiteral("APPrePlaySelectedTitleBtn"));
    APPrePlaySelectedTitleBtn->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    APPrePlaySelectedTitleBtn->setToolTip(QStringLiteral("Selektierten Titel vorhören"));
    APPrePlaySelectedTitleBtn->setAutoRaise(true);
    Grid = new TActPlayListView(list, fill, this);
    const auto preListen = [this, &list] {
        if (OnPreListen) OnPreListen(list.SelectedTitle());
    };
    connect(APPrePlaySelectedTitleBtn, &QToolButton::clicked, this, preListen);
    Grid->OnPreListen = preListen;
    connect(AddToWishlistBtn, &QToolButton::clicked, this, [this] {
        if (OnAddToWishlist) OnAddToWishlist(Grid->List().TitlesOfRows(Grid->SelectedRows()));
    });
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(FavoriteTabs, 1);
    top->addWidget(APPrePlaySelectedTitleBtn);
    top->addWidget(AddToWishlistBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
}
