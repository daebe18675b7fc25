// The main window's saved playlists: the tree of the navigator's group "Playlisten", the name
// dialog, the favourite tabs and the current playlist's commands that need them.
#include "TDMMain.h"

#include "TDmOperatorUi.h"

#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/TCreateName.h"
#include "ui/playlist/TPlaylistTreeView.h"
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"
#include "ui/widgets/TRibbonTab.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

// A ribbon button that presses a panel's button: the panel keeps the one place of the command.
QAction* AddTwin(TRibbonGroup* group, const char* name, const QString& text, QAbstractButton* twin)
{
    // The action takes the twin's icon, and its trigger clicks the twin. The enabled state is
    // copied once, here.
    QAction* action = TRibbon::NewCommand(group, QString::fromLatin1(name), text, twin->icon());
    QObject::connect(action, &QAction::triggered, twin, [twin] { twin->click(); });
    action->setEnabled(twin->isEnabled());
    group->AddSmallAction(action);
    return action;
}

}  // namespace

// Connects the core's saved playlists to the name dialog, the database view, the favourite tabs
// and the grid's commands, then builds the playlist ribbon tab's groups.
void TDMMain::BindPlaylists()
{
    TSavedPlaylists& saved = core_->SavedPlaylists();
    saved.AskName = [this](const TSavedPlaylists::TNameRequest& request) {
        return TCreateName::Execute(this, request.checkExisting, request.names, request.preset,
                                    *operatorUi_);
    };
    saved.OnShowTitles = [this](const TTitleList& titles) {
        // While the core is loading, titles are not shown in the database view.
        if (!core_->Loading()) MusicDb->ShowTitles(titles);
    };
    saved.Tabs().OnChanged = [this] { ActPlaylist->ShowTabs(core_->SavedPlaylists().Tabs()); };
    ActPlaylist->OnSelectTab = [this](int index) { core_->SavedPlaylists().SelectTab(index); };
    ActPlaylist->OnCloseTab = [this](int index) {
        // Closing goes through the core first; the strip is then redrawn from the core's tabs
        // whatever the outcome.
        core_->SavedPlaylists().CloseTab(index);
        // A refused close leaves the strip as the core has it.
        ActPlaylist->ShowTabs(core_->SavedPlaylists().Tabs());
    };
    ActPlaylist->ShowTabs(saved.Tabs());
    // Shows the navigator panel and switches it to its playlists group.
    core_->OnShowPlaylistGroup = [this] {
        Panel(QStringLiteral("NavigatorPanel"))->show();
        Navigator->ShowPlaylists();
    };

    TActPlayListView* grid = ActPlaylist->Grid;
    grid->OnNewPlaylist = [this] { core_->SavedPlaylists().NewEmptyPlaylist(); };
    grid->OnSavePlaylist = [this] { core_->SavedPlaylists().SaveGridAs(); };
    grid->OnShowFolder = [this] { ShowTitleFolder(core_->ActPlayList().SelectedTitle()); };
    grid->OnScrollToActive = [this] {
        // Rows of 0 or less do not scroll; otherwise the grid scrolls to model row row - 1, column
        // 1. For example, a title row of 5 scrolls to model row 4.
        const int row = core_->ActPlayList().TitleRow(core_->ActiveTitle());
        if (row > 0) ActPlaylist->Grid->scrollTo(ActPlaylist->Grid->Model().index(row - 1, 1));
    };
    MusicDb->OnSaveSelectionAsPlaylist = [this](const TTitleList& titles) {
        core_->SavedPlaylists().SaveSelectionAs(titles);
    };
    grid->OnOptions = [this] { OpenOptions(); };
    ActPlaylist->UpdateButtons();

    TPlaylistTreeView* tree = Navigator->PlaylistTree;
    // Insert takes the focused playlist's titles, and Append takes the selected playlists' titles,
    // both filled as coming from the database view.
    const auto fill = [this](TPlaylistFill::Mode mode) {
        TSavedPlaylists& playlists = core_->SavedPlaylists();
        const TTitleList titles = mode == TPlaylistFill::Mode::Insert
                                      ? playlists.FocusedPlaylistTitles()
                                      : playlists.SelectedPlaylistTitles();
        core_->PlaylistFill().Fill(titles, mode, TPlaylistFill::Source::DatabaseView);
    };
    tree->OnOptions = [this] { OpenOptions(); };
    tree->OnOpen = [this](bool play) { core_->SavedPlaylists().OpenFocused(play); };
    tree->OnAppend = [fill] { fill(TPlaylistFill::Mode::Append); };
    tree->OnInsert = [fill] { fill(TPlaylistFill::Mode::Insert); };
    // The font goes to the PlaylistTree slot, which ApplySavedPlaylistSettings reads back.
    tree->OnFontChanged = [this](int size, bool bold, bool italic) {
        SYSTEM_IMAGE& system = core_->IniImage().System;
        const size_t font = size_t(FontView::PlaylistTree);
        system.FontSize[font] = size;
        system.FontBold[font] = bold;
        system.FontItalic[font] = italic;
    };
    connect(Navigator->AddPlaylistBtn, &QToolButton::clicked, this,
            [fill] { fill(TPlaylistFill::Mode::Append); });
    connect(Navigator->InsertPlaylistBtn, &QToolButton::clicked, this,
            [fill] { fill(TPlaylistFill::Mode::Insert); });
    // Comes last, because the ribbon twins need the panels' buttons that already exist by now.
    CreatePlaylistBar();
}

// Needs the "PlaylistTab" made by CreateCommands; each twin forwards to a button of the playlist,
// database or navigator panel.
void TDMMain::CreatePlaylistBar()
{
    TRibbonTab* tab = Ribbon->Tab(QStringLiteral("PlaylistTab"));
    TRibbonGroup* list =
        tab->AddGroup(QStringLiteral("Aktuelle Playliste"), QStringLiteral("ActPlaylistGroup"));
    AddTwin(list, "CreateNewEmptyPlaylist", QStringLiteral("Neue Playliste..."),
            ActPlaylist->CreateNewEmptyPlaylistBtn);
    AddTwin(list, "tbSavePlaylist", QStringLiteral("Playliste speichern unter ..."),
            ActPlaylist->SavePlaylistBtn);
    AddTwin(list, "PlaylistClearAll_Btn", QStringLiteral("Alle Titel entfernen"),
            ActPlaylist->PlaylistClearAllBtn);
    AddTwin(list, "DeleteSelected_Btn", QStringLiteral("Auswahl entfernen (STRG + Entfernen)"),
            ActPlaylist->DeleteSelectedBtn);
    AddTwin(list, "PlaylistRandom_Btn",
            QStringLiteral("Titel in Playliste zufällig anordnen (STRG + R)"),
            ActPlaylist->PlaylistRandomBtn);
    AddTwin(list, "PL_ViewFolder_Btn", QStringLiteral("Zeige Ordner im Musik Navigator"),
            ActPlaylist->ViewFolderBtn);
    // The grid's column chooser, filled afresh each time it opens.
    QAction* columns =
        TRibbon::NewCommand(this, QStringLiteral("ActPlaylistColumns"), QStringLiteral("Spalten:"),
                            style()->standardIcon(QStyle::SP_FileDialogListView));
    // The menu belongs to the window and is cleared and refilled on each opening, so it always
    // shows the grid's current columns.
    auto* chooser = new QMenu(this);
    connect(chooser, &QMenu::aboutToShow, this, [this, chooser] {
        chooser->clear();
        ActPlaylist->Grid->FillColumnChooser(chooser);
    });
    columns->setMenu(chooser);
    list->AddSmallAction(columns);
    // The database view's selection and the folder tree's, as the panels' buttons do.
    TRibbonGroup* selection =
        tab->AddGroup(QStringLiteral("Ausgewählte Titel"), QStringLiteral("SelectionGroup"));
    AddTwin(selection, "TitleToPlaylistBtn", QStringLiteral("Auswahl als Playliste laden"),
            MusicDb->LoadBtn);
    AddTwin(selection, "TitleToPlaylistAndPlayBtn", QStringLiteral("Ausgewählte Titel abspielen"),
            MusicDb->findChild<QToolButton*>(QStringLiteral("TitleToPlaylistAndPlay_Btn")));
    AddTwin(selection, "PlayAllBtn", QStringLiteral("Alles abspielen"),
            MusicDb->findChild<QToolButton*>(QStringLiteral("PlayAll_Btn")));
    TRibbonGroup* folder =
        tab->AddGroup(QStringLiteral("Musik Navigator"), QStringLiteral("FolderGroup"));
    AddTwin(folder, "tbLoadFolderInPlaylist_Btn", QStringLiteral("Als Playliste verwenden"),
            Navigator->LoadFolderBtn);
    AddTwin(folder, "LoadFolderInPlaylistAndPlayBtn", QStringLiteral("Direkt abspielen"),
            Navigator->findChild<QToolButton*>(QStringLiteral("LoadFolderInPlaylistAndPlay_Btn")));
}

void TDMMain::ApplySavedPlaylistSettings()
{
    const SYSTEM_IMAGE& system = core_->IniImage().System;
    const size_t font = size_t(FontView::PlaylistTree);
    Navigator->PlaylistTree->ApplyFont(system.FontSize[font], system.FontBold[font],
                                       system.FontItalic[font]);
    // Sets the check from the core without running the button's handler.
    const QSignalBlocker block(Navigator->UseSubfolderBtn);
    Navigator->UseSubfolderBtn->setChecked(core_->SavedPlaylists().UsePlaylistSubfolder());
}

void TDMMain::DeletePlaylistViews()
{
    // All four callbacks are cleared before the tree is deleted, and the pointer is then set to
    // null.
    core_->SavedPlaylists().Tree().OnChanged = nullptr;
    core_->SavedPlaylists().Tabs().OnChanged = nullptr;
    core_->SavedPlaylists().OnShowTitles = nullptr;
    core_->SavedPlaylists().AskName = nullptr;
    delete Navigator->PlaylistTree;
    Navigator->PlaylistTree = nullptr;
}
