// The main window's lists beside the current playlist: wishlist, history and jingle player.
#include "TDMMain.h"

#include "core/decks/TDeckControl.h"
#include "core/decks/TJinglePlayer.h"
#include "core/player/TSinglePlayer.h"
#include "ui/decks/TJinglePanel.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/THistoryPanel.h"
#include "ui/playlist/TWishlistModel.h"
#include "ui/playlist/TWishlistPanel.h"
#include "ui/views/TDataView.h"

#include <QDockWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

// A null title is ignored. Otherwise the navigator panel is shown, switched to its folders, and
// asked to locate the title.
void TDMMain::ShowTitleFolder(TPlayerTitle* title)
{
    if (!title) return;
    Panel(QStringLiteral("NavigatorPanel"))->show();
    Navigator->ShowFolders();
    MusicDb->OnLocate(title);
}

// Creates the wishlist, history and jingle panels inside their docks and connects each to the
// core. MusicDb and ActPlaylist must already exist, since their callbacks are set here.
// DeleteListPanels undoes this.
void TDMMain::BindLists()
{
    TWishlist& wishes = core_->Wishlist();
    Wishlist = new TWishlistPanel(wishes, Panel(QStringLiteral("WishlistPanel")));
    Panel(QStringLiteral("WishlistPanel"))->setWidget(Wishlist);
    Wishlist->DragSource = MusicDb->Grid;
    // The core gives the deck state of each title, for the wishlist's row colours.
    Wishlist->Model->DeckStateOf = [this](const TPlayerTitle* title) {
        return core_->DeckStateOf(title);
    };
    Wishlist->Model->OnDropTitles = [this](const QStringList& paths) {
        // Dropped paths become titles, with files outside the database skipped, and are added to
        // the wishlist.
        core_->Wishlist().AddToWishlist(core_->TitlesOfPaths(paths, TOutsideFiles::Skip));
    };
    Wishlist->OnPlay = [this](int row, TWishlist::TPlayMode mode) {
        core_->Wishlist().Play(row, mode, core_->Decks());
        // Repaints the current playlist's grid, since playing from the list changes what the decks
        // hold.
        ActPlaylist->Grid->viewport()->update();
    };
    Wishlist->OnShowFolder = [this](TPlayerTitle* title) { ShowTitleFolder(title); };
    // The font is stored in the WishlistView slot of the ini image, which ApplyListsSettings reads
    // back.
    Wishlist->OnFontChanged = [this](int size, bool bold, bool italic) {
        SYSTEM_IMAGE& system = core_->IniImage().System;
        const size_t font = size_t(FontView::WishlistView);
        system.FontSize[font] = size;
        system.FontBold[font] = bold;
        system.FontItalic[font] = italic;
    };
    // "Auswahl der Wunschliste hinzufügen" of the database view and the current playlist; the
    // playlist asks even without a selection.
    const auto addSelection = [this](const TTitleList& titles, bool askWhenEmpty) {
        // When AddSelection returns false, the panel is neither shown nor raised.
        if (!core_->Wishlist().AddSelection(titles, askWhenEmpty)) return;
        QDockWidget* panel = Panel(QStringLiteral("WishlistPanel"));
        panel->show();
        panel->raise();
    };
    // The database view adds without asking when empty; the playlist passes true, so its caller is
    // asked even with no selection.
    MusicDb->OnAddToWishlist = [addSelection](const TTitleList& t) { addSelection(t, false); };
    ActPlaylist->OnAddToWishlist = [addSelection](const TTitleList& t) { addSelection(t, true); };
    // The refresh is deferred until the change has finished, and is dropped if the panel has been
    // deleted before the timer fires.
    wishes.OnChanged = [this] { QTimer::singleShot(0, Wishlist, [this] { Wishlist->Refresh(); }); };

    THistory& history = core_->History();
    History = new THistoryPanel(history, Panel(QStringLiteral("HistoryPanel")));
    Panel(QStringLiteral("HistoryPanel"))->setWidget(History);
    History->OnPlay = [this](int row, bool start) {
        core_->History().Play(row, start, core_->Decks());
        ActPlaylist->Grid->viewport()->update();
    };
    History->OnShowFolder = [this](TPlayerTitle* title) { ShowTitleFolder(title); };
    // Unlike the wishlist, the history refreshes at once, inside the change.
    history.OnChanged = [this] { History->Refresh(); };

    Jingles = new TJinglePanel(core_->Jingles(), core_->Jingle(),
                               Panel(QStringLiteral("JingleplayerPanel")));
    Panel(QStringLiteral("JingleplayerPanel"))->setWidget(Jingles);
    Jingles->ResolveTitles = [this](const QStringList& paths) {
        return core_->TitlesOfPaths(paths, TOutsideFiles::Skip);
    };
    Jingles->OnShowFolder = [this](TPlayerTitle* title) { ShowTitleFolder(title); };
    // The panel's Mute, Normal and Leise are the toolbar's.
    Jingles->OnDeckRamp = [this](TVolumeRamps::TRamp ramp) {
        // Mute and Silent map to their own buttons, and any other ramp maps to the normal volume
        // button. When no action of that name exists, nothing is triggered.
        const char* name = ramp == TVolumeRamps::TRamp::Mute     ? "MuteBtn"
                           : ramp == TVolumeRamps::TRamp::Silent ? "SilentBtn"
                                                                 : "NormalVolumeBtn";
        if (auto* button = findChild<QAction*>(QString::fromLatin1(name))) button->trigger();
    };

    // A deck's state changes the wishes' row colours.
    connect(&core_->Decks(), &TDeckControl::RepaintNeeded, this, [this] {
        // The null check covers deck signals that arrive after DeleteListPanels has cleared the
        // pointer.
        if (Wishlist) Wishlist->Grid->viewport()->update();
    });
}

// Needs BindLists to have run; it applies the stored font, view state and column widths to the
// panels.
void TDMMain::ApplyListsSettings()
{
    const SYSTEM_IMAGE& system = core_->IniImage().System;
    const size_t font = size_t(FontView::WishlistView);
    Wishlist->ApplyFont(system.FontSize[font], system.FontBold[font], system.FontItalic[font]);
    Wishlist->ApplyLayout(core_->Settings().Controls.WishlistViewState);
    History->ApplyColumnWidths(core_->Settings().Controls.HistoryWidths);
}

// The counterpart of ApplyListsSettings: it copies the panels' current view state and widths into
// the settings.
void TDMMain::SaveListsState()
{
    core_->Settings().Controls.WishlistViewState = Wishlist->LayoutText();
    core_->Settings().Controls.HistoryWidths = History->ColumnWidths();
}

void TDMMain::DeleteListPanels()
{
    // The core's callbacks are cleared before the panels are deleted, so a later change cannot
    // reach a deleted panel.
    core_->Wishlist().OnChanged = nullptr;
    core_->History().OnChanged = nullptr;
    delete Wishlist;
    Wishlist = nullptr;
    delete History;
    History = nullptr;
    delete Jingles;
    Jingles = nullptr;
}
