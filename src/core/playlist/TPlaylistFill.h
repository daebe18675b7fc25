#pragma once

#include "TCurrentPlaylist.h"

#include <functional>

// The commands that fill the current playlist from the database view and the folder tree, and
// the drops onto its grid. Window thread only.
class TPlaylistFill {
public:
    enum class Mode {
        Load,  // empty the list first; the first row is next and current
        Append,
        Insert,  // at the current row
    };
    // From the database view the titles are checked for duplicates and the tab is saved; from the
    // folder tree neither (the saved playlist catches up at the next edit that saves).
    enum class Source { DatabaseView, FolderTree };

    explicit TPlaylistFill(TCurrentPlaylist& list) : list_(list) {}

    // Set by the core: the decks play the current playlist from its first row.
    std::function<void()> OnPlayFromFirstRow;
    // Set by the core: selects the default tab ("~~LAST~~"); false when it has none, and the
    // loading commands then do nothing. Unset, the list is taken as showing it.
    std::function<bool()> SelectDefaultTab;

    // No titles change nothing.
    void Fill(const TTitleList& titles, Mode mode, Source source);
    // "Auswahl abspielen", "Alles abspielen", "Als Playliste abspielen": Load, then play from the
    // first row. No titles, nothing at all: the list is not emptied and nothing starts.
    void LoadAndPlay(const TTitleList& titles, Source source);
    // Titles dropped on the grid: over a data row they go in before it (that row becomes the
    // current one); below the rows or outside them they are appended with the duplicate check.
    void Drop(const TTitleList& titles, int row);
    // A row of the grid dragged onto another row, or below the rows to the last one; the row
    // dropped on becomes the current one.
    void DropRow(int from, int row);

private:
    TCurrentPlaylist& list_;
};
