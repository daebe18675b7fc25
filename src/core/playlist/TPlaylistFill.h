#pragma once

#include "TCurrentPlaylist.h"

// The commands that fill the current playlist from the database view and the folder tree.
class TPlaylistFill {
public:
    enum class Mode {
        Load,  // empty the list first; the first row is next and current
        Append,
        Insert,  // at the current row
    };
    // From the database view the titles are checked for duplicates and the tab is saved; from the
    // folder tree neither.
    static void Fill(TCurrentPlaylist& list, const TTitleList& titles, Mode mode, bool fromView);
};
