#include "TTwinDecks.h"

#include "core/player/TSinglePlayer.h"

bool TTwinDecks::HasTitle(const TSinglePlayer& deck)
{
    return deck.Title.Get() != nullptr;
}

bool TTwinDecks::Active(const TSinglePlayer& deck)
{
    return deck.IsPlaying() || deck.Paused;
}

TSinglePlayer& TTwinDecks::IdleDeck() const
{
    return Active(deck1_) ? deck2_ : deck1_;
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
    return deck1_.Paused || deck2_.Paused;
}

TPlayerTitle* TTwinDecks::ActiveTitle() const
{
    if (Active(deck1_)) return deck1_.Title.Get();
    if (Active(deck2_)) return deck2_.Title.Get();
    return nullptr;
}
