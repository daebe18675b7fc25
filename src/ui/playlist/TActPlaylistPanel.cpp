/*
 * Builds the current-playlist panel: a row of tool buttons, the favourite tab bar and the grid,
 * stacked without margins. Most buttons forward to the grid's RunCommand, so the buttons and the
 * grid's context menu share one path. Pre-listen and wishlist instead call the panel's own
 * callbacks with data read from the playlist. Tab clicks and close buttons go to OnSelectTab and
 * OnCloseTab, except while ShowTabs rebuilds the strip. The constructor calls UpdateButtons before
 * any callbacks exist, so the four window-dependent buttons start disabled until UpdateButtons is
 * called again.
 */
#include "TActPlaylistPanel.h"

#include "TActPlayListView.h"
#include "core/playlist/TCurrentPlaylist.h"

#include "core/playlist/TFavoriteTabs.h"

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
    FavoriteTabs->setObjectName(QStringLiteral("FavPlaylists"));
    FavoriteTabs->setDocumentMode(true);
    FavoriteTabs->setExpanding(false);
    FavoriteTabs->setTabsClosable(true);
    FavoriteTabs->setUsesScrollButtons(true);
    FavoriteTabs->addTab(QStringLiteral("Standard"));  // until the core's tabs are shown
    Grid = new TActPlayListView(list, fill, this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Buttons are added to the row in creation order, so the calls below set the left-to-right
    // order. Each button's text also serves as its tooltip.
    const auto button = [this, top](const char* name, const QString& text,
                                    QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        top->addWidget(b);
        return b;
    };
    CreateNewEmptyPlaylistBtn =
        button("CreateNewEmptyPlaylistBtn", QStringLiteral("Neue leere Playliste erzeugen"),
               QStyle::SP_FileDialogNewFolder);
    SavePlaylistBtn = button("SavePlaylistBtn", QStringLiteral("Playliste speichern unter ..."),
                             QStyle::SP_DialogSaveButton);
    PlaylistClearAllBtn = button("PlaylistClearAllBtn", QStringLiteral("Alle Titel entfernen"),
                                 QStyle::SP_DialogResetButton);
    DeleteSelectedBtn =
        button("DeleteSelectedBtn", QStringLiteral("Auswahl entfernen (STRG + Entfernen)"),
               QStyle::SP_DialogDiscardButton);
    PlaylistRandomBtn = button("PlaylistRandomBtn",
                               QStringLiteral("Titel in Playliste zufällig anordnen (STRG + R)"),
                               QStyle::SP_BrowserReload);
    RemoveDoubleTitlesBtn =
        button("RemoveDoubleTitles_Btn", QStringLiteral("Doppelte Titel aus Playliste entfernen"),
               QStyle::SP_FileDialogDetailedView);
    ShowActiveTitleBtn = button("ShowActiveTitleInPlaylist_Btn",
                                QStringLiteral("Aktiver Titel in sichtbaren Bereich scrollen"),
                                QStyle::SP_MediaSeekForward);
    ViewFolderBtn = button("PL_ViewFolderBtn", QStringLiteral("Zeige Ordner im Musik Navigator"),
                           QStyle::SP_DirOpenIcon);
    APPrePlaySelectedTitleBtn =
        button("APPrePlaySelectedTitleBtn", QStringLiteral("Selektierten Titel vorhören"),
               QStyle::SP_MediaVolume);
    AddToWishlistBtn =
        button("PL_AddSelectedTitleToWishlist",
               QStringLiteral("Auswahl der Wunschliste hinzufügen"), QStyle::SP_ArrowRight);
    // Shown as text only, unlike the icon buttons.
    AddToWishlistBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The stretch keeps the buttons packed to the left.
    top->addStretch(1);

    connect(CreateNewEmptyPlaylistBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::NewPlaylist); });
    connect(SavePlaylistBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::SavePlaylist); });
    connect(PlaylistClearAllBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::ClearAll); });
    connect(DeleteSelectedBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::RemoveSelected); });
    connect(PlaylistRandomBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::Shuffle); });
    connect(RemoveDoubleTitlesBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::RemoveDuplicates); });
    connect(ShowActiveTitleBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::ScrollToActive); });
    connect(ViewFolderBtn, &QToolButton::clicked, this,
            [this] { Grid->RunCommand(TActPlayListView::TCommand::ShowFolder); });
    // The same lambda serves the button and the grid's popup entry, so both pass
    // list.SelectedTitle().
    const auto preListen = [this, &list] {
        if (OnPreListen) OnPreListen(list.SelectedTitle());
    };
    connect(APPrePlaySelectedTitleBtn, &QToolButton::clicked, this, preListen);
    Grid->OnPreListen = preListen;
    connect(AddToWishlistBtn, &QToolButton::clicked, this, [this] {
        // SelectedRows already gives playlist rows, as TitlesOfRows receives them.
        if (OnAddToWishlist) OnAddToWishlist(Grid->List().TitlesOfRows(Grid->SelectedRows()));
    });
    connect(FavoriteTabs, &QTabBar::currentChanged, this, [this](int index) {
        // addTab, removeTab and setCurrentIndex inside ShowTabs also emit currentChanged;
        // showingTabs_ keeps those from being reported as user clicks.
        if (!showingTabs_ && OnSelectTab) OnSelectTab(index);
    });
    connect(FavoriteTabs, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (OnCloseTab) OnCloseTab(index);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(FavoriteTabs);
    layout->addWidget(Grid, 1);
    UpdateButtons();
}

// Only these four buttons depend on window callbacks; the grid handles the others itself, so they
// stay enabled.
void TActPlaylistPanel::UpdateButtons()
{
    using C = TActPlayListView::TCommand;
    CreateNewEmptyPlaylistBtn->setEnabled(Grid->CanRun(C::NewPlaylist));
    SavePlaylistBtn->setEnabled(Grid->CanRun(C::SavePlaylist));
    ShowActiveTitleBtn->setEnabled(Grid->CanRun(C::ScrollToActive));
    ViewFolderBtn->setEnabled(Grid->CanRun(C::ShowFolder));
}

void TActPlaylistPanel::ShowTabs(const TFavoriteTabs& tabs)
{
    showingTabs_ = true;
    // The destructor clears showingTabs_ on every exit from ShowTabs, exceptions included.
    struct End {
        bool& flag;
        ~End() { flag = false; }
    } end{showingTabs_};
    while (FavoriteTabs->count() > tabs.Count()) FavoriteTabs->removeTab(FavoriteTabs->count() - 1);
    // Existing tabs are reused and only renamed. Surplus tabs are removed from the end first;
    // missing ones are appended empty and named here. Example: 5 tabs shown and 3 from the core
    // means two removals, then three renames.
    for (int i = 0; i < tabs.Count(); ++i) {
        if (i >= FavoriteTabs->count()) FavoriteTabs->addTab(QString());
        FavoriteTabs->setTabText(i, tabs.At(i).caption);
        FavoriteTabs->setTabToolTip(i, tabs.At(i).caption);
    }
    // A negative current index leaves the bar's selection as it is.
    if (tabs.Current() >= 0) FavoriteTabs->setCurrentIndex(tabs.Current());
}
