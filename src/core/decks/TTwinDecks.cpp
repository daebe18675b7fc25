/*
 * Answers which deck is idle, next or active by asking both decks' own flags at each call, so
 * nothing here can fall out of step with the decks.
 */
#include "TTwinDecks.h"

#include "core/player/TSinglePlayer.h"

TSinglePlayer& TTwinDecks::IdleDeck() const
{
    return deck1_.IsActive() ? deck2_ : deck1_;
}

TSinglePlayer& TTwinDecks::NextDeck() const
{
    return deck1_.IsPlaying() ? deck2_ : deck1_;
}

bool TTwinDecks::AnyPlaying() const
{
    return deck1_.IsPlaying() || deck2_.IsPlaying();
}

bool TTwinDecks::AnyPaused() const
{
    return deck1_.IsPaused() || deck2_.IsPaused();
}

TPlayerTitle* TTwinDecks::ActiveTitle() const
{
    if (deck1_.IsActive()) return deck1_.Title();
    if (deck2_.IsActive()) return deck2_.Title();
    return nullptr;
}
