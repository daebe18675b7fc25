#pragma once

class TPlayerTitle;
class TSinglePlayer;

// Deck 1 and deck 2 as a pair: which one is active, which one idle, which one the other.
// Holds no state of its own. Window thread only.
class TTwinDecks {
public:
    TTwinDecks(TSinglePlayer& deck1, TSinglePlayer& deck2) : deck1_(deck1), deck2_(deck2) {}

    TSinglePlayer& First() const { return deck1_; }
    TSinglePlayer& Second() const { return deck2_; }
    // 0: deck 1, else deck 2.
    TSinglePlayer& Deck(int index) const { return index == 0 ? deck1_ : deck2_; }
    int IndexOf(const TSinglePlayer& deck) const { return &deck == &deck1_ ? 0 : 1; }
    TSinglePlayer& Other(const TSinglePlayer& deck) const
    {
        return &deck == &deck1_ ? deck2_ : deck1_;
    }

    // Deck 2 while deck 1 plays or is paused, else deck 1.
    TSinglePlayer& IdleDeck() const;
    // Deck 2 while deck 1 plays, else deck 1.
    TSinglePlayer& NextDeck() const;
    bool AnyPlaying() const;
    bool AnyPaused() const;
    // The title of the active deck, deck 1 asked first; null when none is active.
    TPlayerTitle* ActiveTitle() const;

private:
    TSinglePlayer& deck1_;
    TSinglePlayer& deck2_;
};
