#pragma once

#include "TFavoriteTabs.h"
#include "TPlaylistTree.h"

#include "core/titles/TPlayerTitle.h"

#include <functional>
#include <memory>
#include <optional>

class DMMusicDB;
class OperatorQuestions;
class TCurrentPlaylist;
struct TAppSettings;

// The saved playlists as the operator works with them: the playlist tree with its groups, the
// favourite tabs above the current playlist, and the commands on both. Every change to a
// playlist goes to the playlist file at once; the tree and the tabs are rebuilt from the file at
// every start. Window thread only.
class TSavedPlaylists {
public:
    struct Services {
        DMMusicDB& db;
        TCurrentPlaylist& list;
        OperatorQuestions& questions;
        TAppSettings& settings;
    };
    // What the name dialog is opened with.
    struct TNameRequest {
        bool checkExisting = false;
        QStringList names;  // the names that live beside the new one
        QString preset;
    };

    explicit TSavedPlaylists(Services services);

    TPlaylistTree& Tree() { return tree_; }
    TFavoriteTabs& Tabs() { return tabs_; }
    DMPlayList* CurrentTabPlaylist() const { return tabs_.CurrentPlaylist(); }
    static TTitleList TitlesOf(const DMPlayList* playlist);

    // The name dialog (set by the window): the accepted name, or none on "Abbruch". Unset, the
    // commands that need a name do nothing.
    std::function<std::optional<QString>(const TNameRequest& request)> AskName;
    // The database view shows these titles (the focused playlist, or everything below the
    // selection).
    std::function<void(const TTitleList& titles)> OnShowTitles;
    // The current playlist plays from its first row.
    std::function<void()> OnPlayFromFirstRow;

    // At start, after the playlists are loaded: tree, tabs, focus, the default tab and the tab of
    // "LastPlaylist". Writes nothing.
    void Build();
    // "LastPlaylist" and "last_pl_selection" into the settings record, before they are written.
    void StoreState();

    // --- favourite tabs
    void AddFavorite(DMPlayList& playlist, bool asDefault, bool play);
    void RemoveFavorite(TPlaylistNode* node);
    // The close button of a tab; the default tab stays and the operator is told.
    void CloseTab(int index);
    void SelectTab(int index);
    // The check box "Fav" of a playlist node.
    void SetFavoriteChecked(TPlaylistNode* node, bool checked);
    // The grid shows the current tab's playlist.
    void ShowCurrentTab();
    // Makes the default tab current; false when "~~LAST~~" has no tab.
    bool SelectDefaultTab();
    // "In Playliste öffnen" / "Direkt abspielen" of the focused playlist.
    void OpenFocused(bool play);

    // --- commands
    // The grid's titles as a new or existing playlist ("Playliste speichern unter ...").
    void SaveGridAs();
    // "Neue Playliste...": a new empty favourite playlist.
    void NewEmptyPlaylist();
    // "Auswahl als Playliste speichern...".
    void SaveSelectionAs(const TTitleList& titles);
    // "Playliste speichern...": the grid's titles under the focused node.
    void SaveUnderSelection();
    // "Playliste überschreiben...".
    void OverwriteSelected();
    void Rename();
    void RemoveSelection();
    void NewGroup();
    void NewSubgroup();
    // A drag may start on any node but a system group's own.
    static bool CanDrag(const TPlaylistNode* node);
    // Drops a node on a target (null: empty space). False when refused.
    bool Drop(TPlaylistNode* node, TPlaylistNode* target);

    // --- the database view
    // The playlist group of the navigator is shown: the database view follows the tree.
    void SetPlaylistGroupActive(bool active);
    bool PlaylistGroupActive() const { return groupActive_; }
    void SetUsePlaylistSubfolder(bool on);
    bool UsePlaylistSubfolder() const;
    // The focused node or the selection changed.
    void FocusChanged();
    // The titles the database view shows for the tree.
    TTitleList ViewTitles() const;
    // "Playliste anhängen": the selected playlists (with all below a selected group when
    // "UsePlaylistSubfolder" is on); "Playliste einfügen": the focused playlist.
    TTitleList SelectedPlaylistTitles() const;
    TTitleList FocusedPlaylistTitles() const;
    DMPlayList* FocusedPlaylist() const;
    // Titles selected in the database view leave the playlist it shows, after asking; a
    // playlist left empty goes with its node. False when nothing was removed.
    bool RemoveTitlesFromShownPlaylist(const TTitleList& titles);

    // Selects, focuses and shows the playlist's node (an import playlist).
    void SelectPlaylist(DMPlayList& playlist);

    // --- notifications of the database
    void PlaylistAdded(DMPlayList& playlist);
    void PlaylistChanged(DMPlayList& playlist);
    // A playlist emptied by the removal of titles loses its tab and its node.
    void PlaylistEmptied(DMPlayList& playlist);
    // After the titles' files were purged from the playlist file: every node whose playlist
    // became empty goes with its tab and every ancestor group left without children.
    void DropEmptiedNodes(const std::vector<DMPlayList*>& hadTitles);
    // The playlists that hold titles now (for DropEmptiedNodes).
    std::vector<DMPlayList*> PlaylistsWithTitles() const;

private:
    void SaveAs(std::unique_ptr<DMPlayList> playlist, bool allowEmpty);
    bool AskOverwrite(const QString& name);
    void RenamePlaylistsBelow(TPlaylistNode* node);
    void ErasePlaylistOfNode(TPlaylistNode* node);
    void DeleteWithEmptyAncestors(TPlaylistNode* node);
    void ShowTitles(const TTitleList& titles);
    std::optional<QString> Ask(bool checkExisting, const TPlaylistTree::TNamedNodes& names,
                               const QString& preset = {});

    Services io_;
    TPlaylistTree tree_;
    TFavoriteTabs tabs_;
    bool starting_ = false;
    bool groupActive_ = false;
};
