#pragma once

class TPlayerTitle;

// What a list beside the current playlist (wishlist, history) asks of the decks. The deck
// programme implements it; tests fake it.
class TDeckPair {
public:
    virtual ~TDeckPair() = default;

    // Plays a title from the list: nothing while a fade runs or when the decks refuse it (the
    // same-title check may resume a paused deck or ask the operator); otherwise the title goes
    // into the idle deck, the decks fade or start when `start` is set, and the playlist title it
    // displaced comes next again. A missing file loads nothing. Whether the title was loaded.
    virtual bool PlayFromList(TPlayerTitle* title, bool start) = 0;
};
