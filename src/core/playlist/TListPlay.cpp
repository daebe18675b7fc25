/*
 * Checks fade, permission and the load in that order, and each failure returns false; only a
 * loaded title may start the decks and move the navigator.
 */
#include "TListPlay.h"

#include "core/titles/TPlayerTitle.h"

bool PlayFromList(TDeckPair& decks, TPlaylistNavigator& navigator, TPlayerTitle* title, bool start)
{
    if (!title || !title->HasValidMarker() || decks.IsFading()) return false;
    if (!decks.MayLoadTitle(title)) return false;
    if (!decks.LoadTitle(TDeckPair::kIdleDeck, title)) return false;
    if (start) decks.FadeOrStart();
    navigator.TitleDisplaced();
    return true;
}
