#pragma once

#include "TCurrentPlaylist.h"
#include "TDeckPair.h"

// Chooses the next title of the current playlist and hands it to the idle deck; play, next,
// previous, double-click and the grid keys follow their row rules. Window thread only.
class TPlaylistNavigator {
public:
    TPlaylistNavigator(TCurrentPlaylist& playlist, TDeckPair& decks)
        : list_(playlist), decks_(decks)
    {
    }

    bool RemovePlayedTitles = false;  // "RemovePlayedTitlesFromPlaylist"

    // The title at NextIndex into the idle deck; missing files are skipped row by row, for one
    // full pass at most, after which the idle deck stays empty.
    void LoadNextTitle();
    void PlaySelectedTitle();
    bool Next();
    bool Previous();
    // Double-click (and Ctrl+Space with startNow off) on a data row.
    void PlayRow(int row, bool startNow);
    void CtrlEnter();
    // A title from another list was loaded into the idle deck: the displaced one comes next again.
    void TitleDisplaced();
    // A deck started a title.
    void OnDeckStarted(TPlayerTitle* title, bool otherDeckHoldsTitle);

    // Message 1527's rule for a title that cannot be loaded: the list moves on.
    void HandToDeck(int deck, TPlayerTitle* title);

private:
    bool Navigate(bool forward);

    TCurrentPlaylist& list_;
    TDeckPair& decks_;
};
