/*
 * Keeps the database's saved playlists, the playlist tree, the favourite tabs and the current
 * playlist in step. Build makes the tree and the tabs at start with starting_ set, so that
 * AddFavorite neither saves nor shows anything for each playlist. The commands change tree nodes
 * and then name, save or erase the database playlists so that each playlist's name stays equal to
 * its node's path. ShowCurrentTab pushes the current tab's titles into the current playlist;
 * FocusChanged sends the focused part of the tree to the database view through OnShowTitles, but
 * only while groupActive_ is set. The database notifications near the end bring the tree and the
 * tabs in line with outside changes.
 */
#include "TSavedPlaylists.h"

#include "TCurrentPlaylist.h"

#include "core/base/OperatorQuestions.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/settings/AppSettings.h"

#include <QSet>

namespace {

const QString kLastName = QStringLiteral("~~LAST~~");

}  // namespace

TSavedPlaylists::TSavedPlaylists(Services services) : io_(services) {}

TTitleList TSavedPlaylists::TitlesOf(const DMPlayList* playlist)
{
    TTitleList titles;
    // A null playlist gives an empty list, and entries without a title are skipped.
    if (!playlist) return titles;
    titles.reserve(playlist->Entries.size());
    for (const DMPlayList::Entry& entry : playlist->Entries) {
        if (entry.title) titles.push_back(entry.title);
    }
    return titles;
}

void TSavedPlaylists::Build()
{
    // The guard resets starting_ on every way out of Build.
    starting_ = true;
    struct EndOfStart {
        bool& starting;
        ~EndOfStart() { starting = false; }
    } end{starting_};
    {
        // The views draw the whole tree and the tab strip once, when they are built, not once
        // per playlist.
        const TPlaylistTree::TBatch batch(tree_);
        // Both batches end with this block, before ShowCurrentTab runs.
        const TFavoriteTabs::TBatch tabsBatch(tabs_);
        tree_.Clear();
        tabs_.Reset();
        for (int i = 0; i < io_.db.PlaylistCount(); ++i) {
            DMPlayList* playlist = io_.db.PlaylistAt(i);
            if (TPlaylistTree::IsHiddenPlaylistName(playlist->Name())) continue;
            const bool statistics = playlist->Name().toUpper().startsWith(u"__STATISTIK");
            TPlaylistNode* node = tree_.AddPath(playlist->Name(), playlist, !statistics);
            if (node) node->Fav = playlist->Favorite;
            // While starting, AddFavorite only inserts the sorted tab and sets the node's Fav
            // mark, then returns.
            if (playlist->Favorite) AddFavorite(*playlist, false, false);
        }
        tree_.ExpandAll();
        tree_.CollapseSystemGroups();
        tree_.RestoreFocus(io_.settings.Ini.System.last_pl_selection);

        DMPlayList* last = io_.db.FindPlaylist(kLastName);
        // The default playlist is created when it is missing. It is always a favourite and takes
        // the default tab, and this can displace a playlist that held that tab.
        if (!last) last = io_.db.CreateLastPlaylist();
        last->Favorite = true;
        AddFavorite(*last, true, false);
        // When the stored name leads to no tab, the default playlist's tab becomes current.
        const int lastTab =
            tabs_.IndexOf(io_.db.FindPlaylist(io_.settings.Ini.System.LastPlaylist));
        tabs_.SetCurrent(lastTab >= 0 ? lastTab : tabs_.IndexOf(last));
        tree_.NotifyChanged();
    }
    ShowCurrentTab();
}

void TSavedPlaylists::StoreState()
{
    SYSTEM_IMAGE& system = io_.settings.Ini.System;
    // Without a current tab, the stored LastPlaylist keeps its old value.
    if (const DMPlayList* current = tabs_.CurrentPlaylist()) system.LastPlaylist = current->Name();
    system.last_pl_selection = tree_.FocusPathText();
}

// --- favourite tabs

void TSavedPlaylists::AddFavorite(DMPlayList& playlist, bool asDefault, bool play)
{
    // Favorite is set even when the tab already exists; an existing tab then only becomes current
    // and is shown.
    playlist.Favorite = true;
    if (tabs_.IndexOf(&playlist) < 0) {
        if (asDefault) {
            // A playlist captioned "Standard" gives its tab to the default playlist.
            if (DMPlayList* displaced = tabs_.InsertDefault(playlist)) {
                displaced->Favorite = false;
                if (TPlaylistNode* node = tree_.FindNodeOfObject(displaced)) node->Fav = false;
                // During start nothing is written back, because the saved state is being read.
                if (!starting_) displaced->Save(true);
            }
        } else {
            tabs_.InsertSorted(playlist);
            // An empty playlist has no section yet; its first titles write the line.
            if (!starting_ && playlist.TitleCount() > 0) playlist.Save(true);
        }
    }
    if (TPlaylistNode* node = tree_.FindNodeOfObject(&playlist)) node->Fav = true;
    if (starting_) return;
    tree_.NotifyChanged();
    tabs_.SetCurrent(tabs_.IndexOf(&playlist));
    ShowCurrentTab();
    if (!play) return;
    // Restart puts the list back on its first row. Playback is asked for only when the list has
    // data rows.
    io_.list.Restart();
    if (io_.list.DataRowCount() > 0 && OnPlayFromFirstRow) OnPlayFromFirstRow();
}

void TSavedPlaylists::RemoveFavorite(TPlaylistNode* node)
{
    if (!node || !node->IsPlaylist) return;
    DMPlayList* playlist = node->Playlist.Get();
    const int index = tabs_.IndexOf(playlist);
    if (!playlist || index < 0) return;
    // The default tab cannot be removed, and a playlist without a tab is left alone.
    if (tabs_.IsDefaultTab(index)) return;
    playlist->Favorite = false;
    node->Fav = false;
    tabs_.RemoveAt(index);
    playlist->Save(true);
    tree_.NotifyChanged();
    // Shown again, because removing a tab can change which tab is current.
    ShowCurrentTab();
}

void TSavedPlaylists::CloseTab(int index)
{
    if (index < 0 || index >= tabs_.Count()) return;
    if (tabs_.IsDefaultTab(index)) {
        io_.questions.Notice(QStringLiteral("Info"),
                             QStringLiteral("Die Standard Playliste kann nicht entfernt werden"),
                             QStringLiteral("Ok"), 0);
        return;
    }
    // Taken before RemoveAt, which shifts the indexes of the tabs after it.
    const bool wasCurrent = index == tabs_.Current();
    DMPlayList* playlist = tabs_.At(index).playlist.Get();
    tabs_.RemoveAt(index);
    if (playlist) {
        playlist->Favorite = false;
        playlist->Save(true);
        if (TPlaylistNode* node = tree_.FindNodeOfObject(playlist)) node->Fav = false;
    }
    tree_.NotifyChanged();
    // The current playlist is reloaded only when the tab that was closed was the one being shown.
    if (wasCurrent) ShowCurrentTab();
}

void TSavedPlaylists::SelectTab(int index)
{
    if (index < 0 || index >= tabs_.Count()) return;
    tabs_.SetCurrent(index);
    ShowCurrentTab();
}

void TSavedPlaylists::SetFavoriteChecked(TPlaylistNode* node, bool checked)
{
    if (!node || !node->IsPlaylist || !node->Playlist) return;
    if (checked) {
        AddFavorite(*node->Playlist.Get(), false, false);
    } else {
        RemoveFavorite(node);
    }
}

void TSavedPlaylists::ShowCurrentTab()
{
    io_.list.ShowPlaylist(TitlesOf(tabs_.CurrentPlaylist()));
}

bool TSavedPlaylists::SelectDefaultTab()
{
    // The default tab must sit at index 0. It is selected only when it is not current already, so
    // the list is not reloaded for nothing.
    if (!tabs_.IsDefaultTab(0)) return false;
    if (tabs_.Current() != 0) SelectTab(0);
    return true;
}

void TSavedPlaylists::OpenFocused(bool play)
{
    if (DMPlayList* playlist = FocusedPlaylist()) AddFavorite(*playlist, false, play);
}

// --- commands

std::optional<QString> TSavedPlaylists::Ask(bool checkExisting,
                                            const TPlaylistTree::TNamedNodes& names,
                                            const QString& preset)
{
    // Without a name prompt, every command that needs a name does nothing.
    if (!AskName) return std::nullopt;
    return AskName({checkExisting, TPlaylistTree::Names(names), preset});
}

bool TSavedPlaylists::AskOverwrite(const QString& name)
{
    // The setting changes only on Yes: a ticked "Nein" must not turn into Yes for later saves.
    bool& confirm = io_.settings.Ini.System.Confirmation(ConfirmSwitch::OverwritePlaylist);
    MessageRequest request;
    request.caption = QStringLiteral("Achtung");
    request.text =
        QStringLiteral("Soll die existierende Playliste \"%1\" überschrieben werden?").arg(name);
    request.askFlag = confirm;
    request.showCheck = true;
    request.picture = 1;
    if (io_.questions.Ask(request) != kAnswerYes) return false;
    confirm = !io_.questions.DoNotAskAgain();
    return true;
}

void TSavedPlaylists::SaveGridAs()
{
    // The playlist starts without a name. SaveAs names it and hands it over, or copies its titles
    // into an existing one.
    auto playlist = io_.db.NewPlaylist(QString());
    for (const TTitleRef& title : io_.list.GridTitles()) playlist->AddTitle(title.Get(), false);
    SaveAs(std::move(playlist), false);
}

void TSavedPlaylists::NewEmptyPlaylist()
{
    SaveAs(io_.db.NewPlaylist(QString()), true);
}

void TSavedPlaylists::SaveSelectionAs(const TTitleList& titles)
{
    auto playlist = io_.db.NewPlaylist(QString());
    for (const TTitleRef& title : titles) playlist->AddTitle(title.Get(), false);
    SaveAs(std::move(playlist), false);
}

void TSavedPlaylists::SaveAs(std::unique_ptr<DMPlayList> playlist, bool allowEmpty)
{
    // Only NewEmptyPlaylist may save a playlist without titles.
    if (!allowEmpty && playlist->TitleCount() == 0) return;
    // Asked among the top-level names without the existing-name check, so an existing name leads
    // to the overwrite question.
    const std::optional<QString> name = Ask(false, tree_.ChildNames(nullptr));
    if (!name) return;
    if (DMPlayList* existing = io_.db.FindPlaylist(*name)) {
        if (!AskOverwrite(existing->Name())) return;
        // The existing playlist keeps its identity and receives copies of the titles; the
        // temporary playlist goes away at the end of the call.
        existing->AssignTitles(TitlesOf(playlist.get()));
        AddFavorite(*existing, false, false);
        if (TPlaylistNode* node = tree_.FindNodeOfObject(existing)) node->Fav = true;
    } else {
        DMPlayList* raw = playlist.get();
        // The node is added at the top level, so its path equals the name typed. AddFavorite runs
        // only after the database has taken the playlist.
        TPlaylistNode* node = tree_.AddNode(nullptr, *name, raw);
        raw->Favorite = true;
        node->Fav = true;
        tree_.SelectOnly(node);
        raw->SetName(TPlaylistTree::NodePath(node));
        io_.db.KeepPlaylist(std::move(playlist));
        AddFavorite(*raw, false, false);
    }
    ShowCurrentTab();
    tree_.NotifyChanged();
}

void TSavedPlaylists::SaveUnderSelection()
{
    const TTitleList titles = io_.list.GridTitles();
    if (titles.empty()) return;
    TPlaylistNode* focused = tree_.Focused();
    // When a playlist is focused, the user is offered to overwrite it; a No falls through to
    // saving a new playlist beside it.
    if (focused && focused->IsPlaylist && focused->Playlist) {
        const int answer = io_.questions.Question(
            QStringLiteral("Achtung"),
            QStringLiteral("Soll die existierende Playliste überschrieben werden?"), 0);
        if (answer == kAnswerYes) {
            focused->Playlist->AssignTitles(titles);
            FocusChanged();
            return;
        }
    }
    // Example: with the playlist "Rock\Live" focused, the new playlist goes into "Rock"; with the
    // group "Rock" focused, it goes into "Rock" as well.
    TPlaylistNode* parent = !focused              ? &tree_.Root()
                            : focused->IsPlaylist ? focused->Parent
                                                  : focused;
    const std::optional<QString> name = Ask(true, tree_.ChildNames(parent));
    if (!name) return;
    auto playlist = io_.db.NewPlaylist(QString());
    for (const TTitleRef& title : titles) playlist->AddTitle(title.Get(), false);
    DMPlayList* raw = playlist.get();
    TPlaylistNode* node = tree_.AddNode(parent, *name, raw);
    tree_.SelectOnly(node);
    // The name is the full path of the new node, such as "Rock\Best".
    raw->SetName(TPlaylistTree::NodePath(node));
    io_.db.KeepPlaylist(std::move(playlist));
    // Unlike SaveAs, the new playlist gets no tab.
    tree_.NotifyChanged();
}

void TSavedPlaylists::OverwriteSelected()
{
    DMPlayList* playlist = FocusedPlaylist();
    // The overwrite question comes before the grid is checked, so a Yes over an empty grid still
    // changes nothing.
    if (!playlist || !AskOverwrite(playlist->Name())) return;
    const TTitleList titles = io_.list.GridTitles();
    if (titles.empty()) return;
    playlist->AssignTitles(titles);
    FocusChanged();
}

void TSavedPlaylists::Rename()
{
    TPlaylistNode* node = tree_.Focused();
    if (!node) return;
    const std::optional<QString> name = Ask(true, tree_.ChildNames(node->Parent), node->Text);
    if (!name) return;
    // One batch covers the new text and the renaming of every playlist below the node.
    const TPlaylistTree::TBatch batch(tree_);
    tree_.SetText(node, *name);
    // Names are full paths, so renaming a group renames every playlist below it.
    RenamePlaylistsBelow(node);
}

void TSavedPlaylists::RenamePlaylistsBelow(TPlaylistNode* node)
{
    for (TPlaylistNode* below : TPlaylistTree::PlaylistNodes(node)) {
        DMPlayList* playlist = below->Playlist.Get();
        if (!playlist) continue;
        playlist->SetName(TPlaylistTree::NodePath(below));
        const int tab = tabs_.IndexOf(playlist);
        // The default tab keeps its caption.
        if (tab >= 0 && !tabs_.IsDefaultTab(tab)) tabs_.SetCaption(tab, playlist->Name());
    }
    tree_.NotifyChanged();
}

void TSavedPlaylists::ErasePlaylistOfNode(TPlaylistNode* node)
{
    DMPlayList* playlist = node->Playlist.Get();
    if (!playlist) return;
    const int tab = tabs_.IndexOf(playlist);
    // The tab goes first, so the strip holds no reference to the playlist when it is erased.
    if (tab >= 0) tabs_.RemoveAt(tab);
    // The erased object is freed here; weak references let go of it.
    io_.db.ErasePlaylist(playlist);
}

void TSavedPlaylists::RemoveSelection()
{
    TPlaylistNode* node = tree_.Focused();
    if (!node) return;
    SYSTEM_IMAGE& system = io_.settings.Ini.System;
    const bool group = node->IsGroup();
    // Groups and playlists each have their own confirmation switch.
    bool& confirm = system.Confirmation(group ? ConfirmSwitch::DeletePlaylistGroup
                                              : ConfirmSwitch::DeletePlaylist);
    const int answer = io_.questions.Confirm(
        QStringLiteral(" Info "),
        group ? QStringLiteral("Wollen Sie die selektierte Gruppe wirklich entfernen?")
              : QStringLiteral("Wollen Sie die selektierte Playliste wirklich entfernen?"),
        confirm, 0);
    if (answer != kAnswerYes) return;
    const TPlaylistTree::TBatch batch(tree_);
    // Every playlist at or below the node is erased while the nodes still exist; only then is the
    // subtree deleted.
    for (TPlaylistNode* below : TPlaylistTree::PlaylistNodes(node)) ErasePlaylistOfNode(below);
    tree_.DeleteNode(node);
    // Shown again, because the current tab may have been among those removed.
    ShowCurrentTab();
    FocusChanged();
}

void TSavedPlaylists::NewGroup()
{
    TPlaylistNode* focused = tree_.Focused();
    // A new group goes beside the focused node, in its parent; NewSubgroup instead puts it inside
    // a focused group.
    TPlaylistNode* parent = focused ? focused->Parent : &tree_.Root();
    const std::optional<QString> name = Ask(true, tree_.ChildNames(parent));
    if (!name) return;
    tree_.SelectOnly(tree_.AddNode(parent, *name, nullptr));
    tree_.NotifyChanged();
}

void TSavedPlaylists::NewSubgroup()
{
    TPlaylistNode* focused = tree_.Focused();
    TPlaylistNode* parent = !focused              ? &tree_.Root()
                            : focused->IsPlaylist ? focused->Parent
                                                  : focused;
    const std::optional<QString> name = Ask(true, tree_.ChildNames(parent));
    if (!name) return;
    tree_.SelectOnly(tree_.AddNode(parent, *name, nullptr));
    tree_.NotifyChanged();
}

bool TSavedPlaylists::CanDrag(const TPlaylistNode* node)
{
    // The root and the system groups cannot be dragged, but the nodes inside system groups can.
    return node && node->Parent && !node->IsSystemGroup();
}

bool TSavedPlaylists::Drop(TPlaylistNode* node, TPlaylistNode* target)
{
    if (!CanDrag(node)) return false;
    // Dropping onto a playlist puts the node beside it, and dropping onto nothing puts it at the
    // top level.
    TPlaylistNode* parent = !target ? &tree_.Root() : target->IsPlaylist ? target->Parent : target;
    const TPlaylistTree::TBatch batch(tree_);
    if (!tree_.MoveNode(node, parent)) return false;
    // MoveNode may have given the node a new text with a counter, so every playlist below it gets
    // its new path as its name.
    RenamePlaylistsBelow(node);
    return true;
}

// --- the database view

void TSavedPlaylists::SetPlaylistGroupActive(bool active)
{
    groupActive_ = active;
    // Turning the view off leaves the titles it shows as they are.
    if (active) FocusChanged();
}

void TSavedPlaylists::SetUsePlaylistSubfolder(bool on)
{
    io_.settings.Controls.UsePlaylistSubfolder = on;
    FocusChanged();
}

bool TSavedPlaylists::UsePlaylistSubfolder() const
{
    return io_.settings.Controls.UsePlaylistSubfolder;
}

void TSavedPlaylists::FocusChanged()
{
    if (groupActive_) ShowTitles(ViewTitles());
}

void TSavedPlaylists::ShowTitles(const TTitleList& titles)
{
    if (OnShowTitles) OnShowTitles(titles);
}

TTitleList TSavedPlaylists::ViewTitles() const
{
    // With subfolders off, only the focused playlist is used. With subfolders on, every selected
    // node and each playlist below one are used, in tree order; a title that is in two playlists
    // appears twice.
    if (!io_.settings.Controls.UsePlaylistSubfolder) return FocusedPlaylistTitles();
    TTitleList titles;
    for (const TPlaylistNode* node : tree_.SelectedNodesWithDescendants()) {
        const TTitleList some = TitlesOf(node->Playlist.Get());
        titles.insert(titles.end(), some.begin(), some.end());
    }
    return titles;
}

TTitleList TSavedPlaylists::SelectedPlaylistTitles() const
{
    TTitleList titles;
    const bool below = io_.settings.Controls.UsePlaylistSubfolder;
    tree_.ForEach([&](TPlaylistNode& node) {
        if (!node.IsPlaylist) return;
        // Unlike ViewTitles, this goes by the selection flags even when subfolders are off.
        bool take = node.Selected;
        for (const TPlaylistNode* up = node.Parent; below && !take && up; up = up->Parent)
            take = up->Selected;
        if (!take) return;
        const TTitleList some = TitlesOf(node.Playlist.Get());
        titles.insert(titles.end(), some.begin(), some.end());
    });
    return titles;
}

DMPlayList* TSavedPlaylists::FocusedPlaylist() const
{
    const TPlaylistNode* node = tree_.Focused();
    return node && node->IsPlaylist ? node->Playlist.Get() : nullptr;
}

TTitleList TSavedPlaylists::FocusedPlaylistTitles() const
{
    return TitlesOf(FocusedPlaylist());
}

bool TSavedPlaylists::RemoveTitlesFromShownPlaylist(const TTitleList& titles)
{
    DMPlayList* playlist = FocusedPlaylist();
    // Works only while the database view is active and a playlist is focused.
    if (!groupActive_ || !playlist || titles.empty()) return false;
    const int answer = io_.questions.Question(
        QStringLiteral(" Info "),
        QStringLiteral("Wollen Sie die selektierten Titel wirklich aus der Playliste entfernen?"),
        0);
    if (answer != kAnswerYes) return false;
    playlist->RemoveTitles(titles, true);
    // A playlist left without titles is erased, and its node deleted, which also clears the focus.
    if (playlist->TitleCount() == 0) {
        TPlaylistNode* node = tree_.FindNodeOfObject(playlist);
        ErasePlaylistOfNode(node);
        tree_.DeleteNode(node);
        ShowCurrentTab();
    }
    FocusChanged();
    return true;
}

void TSavedPlaylists::SelectPlaylist(DMPlayList& playlist)
{
    TPlaylistNode* node = tree_.FindNodeOfObject(&playlist);
    if (!node) return;
    tree_.SelectOnly(node);
    tree_.NotifyChanged();
    FocusChanged();
}

// --- notifications of the database

void TSavedPlaylists::PlaylistAdded(DMPlayList& playlist)
{
    if (TPlaylistTree::IsHiddenPlaylistName(playlist.Name())) return;
    // A playlist that already has a node is not added a second time; the new node is not expanded
    // into view.
    if (tree_.FindNodeOfObject(&playlist)) return;
    tree_.AddPath(playlist.Name(), &playlist, false);
}

void TSavedPlaylists::PlaylistChanged(DMPlayList& playlist)
{
    const TPlaylistNode* focused = tree_.Focused();
    const TPlaylistNode* node = tree_.FindNodeOfObject(&playlist);
    // The view is refreshed only when the changed playlist lies at or below the focused node.
    if (focused && node && node->IsAtOrBelow(focused)) FocusChanged();
}

void TSavedPlaylists::PlaylistEmptied(DMPlayList& playlist)
{
    const int tab = tabs_.IndexOf(&playlist);
    const bool wasCurrent = tab >= 0 && tab == tabs_.Current();
    // The default tab stays even when its playlist is emptied.
    if (tab >= 0 && !tabs_.IsDefaultTab(tab)) tabs_.RemoveAt(tab);
    if (TPlaylistNode* node = tree_.FindNodeOfObject(&playlist)) tree_.DeleteNode(node);
    if (wasCurrent) ShowCurrentTab();
}

std::vector<DMPlayList*> TSavedPlaylists::PlaylistsWithTitles() const
{
    std::vector<DMPlayList*> out;
    for (int i = 0; i < io_.db.PlaylistCount(); ++i) {
        // A snapshot taken before a purge, for DropEmptiedNodes to compare against.
        if (io_.db.PlaylistAt(i)->TitleCount() > 0) out.push_back(io_.db.PlaylistAt(i));
    }
    return out;
}

void TSavedPlaylists::DropEmptiedNodes(const std::vector<DMPlayList*>& hadTitles)
{
    // Only playlists that had titles before and have none now are dropped; playlists that were
    // empty already stay.
    const QSet<const DMPlayList*> before(hadTitles.begin(), hadTitles.end());
    std::vector<TPlaylistNode*> emptied;
    // The nodes are collected first and deleted after the walk, so that nothing is freed while the
    // walk is still running.
    tree_.ForEach([&](TPlaylistNode& node) {
        const DMPlayList* playlist = node.Playlist.Get();
        if (node.IsPlaylist && playlist && before.contains(playlist) && playlist->TitleCount() == 0)
            emptied.push_back(&node);
    });
    if (emptied.empty()) return;
    const TPlaylistTree::TBatch batch(tree_);
    bool showTab = false;
    for (TPlaylistNode* node : emptied) {
        const int tab = tabs_.IndexOf(node->Playlist.Get());
        if (tab >= 0 && !tabs_.IsDefaultTab(tab)) {
            // Taken before RemoveAt, which changes the indexes.
            showTab = showTab || tab == tabs_.Current();
            tabs_.RemoveAt(tab);
        }
        DeleteWithEmptyAncestors(node);
    }
    if (showTab) ShowCurrentTab();
}

void TSavedPlaylists::DeleteWithEmptyAncestors(TPlaylistNode* node)
{
    TPlaylistNode* doomed = node;
    // Climbs through groups that have this one child and are not the root. Example: for "A\B\C",
    // where A holds only B and B holds only C, the climb stops at A, whose parent is the root, and
    // A is deleted with everything below it.
    while (doomed->Parent && !doomed->Parent->IsPlaylist && doomed->Parent->Parent &&
           doomed->Parent->Children.size() == 1)
        doomed = doomed->Parent;
    tree_.DeleteNode(doomed);
}
