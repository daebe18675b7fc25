#pragma once

#include "TCurrentPlaylist.h"
#include "TDeckPair.h"

// The rules of which row of the current playlist comes next (NextIndex): it chooses the title
// and hands it to the decks; play, next, previous, double-click and the grid keys follow their
// row rules. It owns no deck: each command is given the decks it works on. Window thread only.
class TPlaylistNavigator {
public:
    explicit TPlaylistNavigator(TCurrentPlaylist& playlist) : list_(playlist) {}

    bool RemovePlayedTitles = false;  // "RemovePlayedTitlesFromPlaylist"

    // The title at NextIndex into the idle deck; missing files are skipped row by row, for one
    // full pass at most, after which the idle deck stays empty.
    void LoadNextTitle(TDeckPair& decks);
    void PlaySelectedTitle(TDeckPair& decks);
    // "Play" without a fade: the selected row, or (when the selection is no row of the list) the
    // row of the title waiting beside a playing deck, goes into the idle deck and the row after it
    // comes next. False when neither is a row of the list.
    bool LoadSelectedRow(TDeckPair& decks);
    bool Next(TDeckPair& decks);
    bool Previous(TDeckPair& decks);
    // Double-click (and Ctrl+Space with startNow off) on a data row.
    void PlayRow(TDeckPair& decks, int row, bool startNow);
    void CtrlEnter(TDeckPair& decks);
    // A title from another list was loaded into the idle deck: the displaced one comes next again.
    void TitleDisplaced();
    // The same for the title that was pushed out of the idle deck: only when it is the list's
    // waiting title (the row before NextIndex) does it come next again.
    void TitleDisplaced(const TPlayerTitle* displaced);
    // A list was filled to be played: its first row is selected. False when it has no row.
    bool SelectFirstRow();
    // A deck started a title.
    void OnDeckStarted(TDeckPair& decks, TPlayerTitle* title, bool otherDeckHoldsTitle);

    // Message 1527's rule for a title that cannot be loaded: the list moves on.
    void HandToDeck(TDeckPair& decks, int deck, TPlayerTitle* title);

private:
    void ShowMissingFile();
    bool Navigate(TDeckPair& decks, bool forward);

    TCurrentPlaylist& list_;
};
