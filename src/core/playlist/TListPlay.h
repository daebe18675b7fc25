#pragma once

#include "TDeckPair.h"
#include "TPlaylistNavigator.h"

class TPlayerTitle;

// Plays a title from a list beside the current playlist (wishlist, history): nothing while a fade
// runs or when the deck side refuses the title (MayLoadTitle, which may resume a paused deck or
// ask the operator); otherwise the title goes into the idle deck, the decks fade or start when
// start is set, and NextIndex steps back by one when above 0, so that the playlist title the
// load displaced from the idle deck comes next again.
//
// A title whose file is missing ends the command after the failed load (as the current
// playlist's double-click does): the idle deck keeps what it held, nothing fades and NextIndex
// stays. The answer says whether the title was loaded.
bool PlayFromList(TDeckPair& decks, TPlaylistNavigator& navigator, TPlayerTitle* title, bool start);
