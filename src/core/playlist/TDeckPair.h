#pragma once

class TPlayerTitle;

// What the playlist navigation needs of the two decks. The twin-deck control implements it;
// tests fake it.
class TDeckPair {
public:
    virtual ~TDeckPair() = default;

    // The title of the deck that plays or is paused, deck 1 asked first; null when none.
    virtual TPlayerTitle* ReferenceTitle() = 0;
    // The title waiting in the other deck (the idle one); null when it holds none.
    virtual TPlayerTitle* IdleDeckTitle() = 0;
    virtual bool AnyDeckPlaying() = 0;
    virtual bool AnyDeckPaused() = 0;
    virtual bool IsFading() = 0;

    // Deck numbers of LoadTitle besides 0 (deck 1) and 1 (deck 2).
    static constexpr int kNextDeck = -1;  // deck 2 while deck 1 plays, else deck 1
    static constexpr int kIdleDeck = -2;  // deck 2 while deck 1 plays or is paused, else deck 1

    // Hand a title to a deck. False when the title cannot be loaded: none, or its file is
    // missing (which marks it FileMissing).
    virtual bool LoadTitle(int deck, TPlayerTitle* title) = 0;
    // The same-title check before a load; may ask the operator.
    virtual bool MayLoadTitle(TPlayerTitle* title) = 0;
    virtual void FadeOrStart() = 0;
    virtual void ResumePausedDeck() = 0;
    virtual void StopBothDecks() = 0;
    virtual void UnloadIdleDeck() = 0;
};
