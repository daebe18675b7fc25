#include "core/decks/TTwinDecks.h"

#include "support/PlayerRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TTwinDecks, WhichDeckIsWhich)
{
    PlayerRig one, two;
    TTwinDecks decks(*one.player, *two.player);
    EXPECT_EQ(&decks.Deck(0), one.player.get());
    EXPECT_EQ(&decks.Deck(1), two.player.get());
    EXPECT_EQ(decks.IndexOf(*two.player), 1);
    EXPECT_EQ(&decks.Other(*one.player), two.player.get());

    // Nothing active: deck 1 is idle and next, no title is active.
    EXPECT_EQ(&decks.IdleDeck(), one.player.get());
    EXPECT_EQ(&decks.NextDeck(), one.player.get());
    EXPECT_EQ(decks.ActiveTitle(), nullptr);
    EXPECT_FALSE(one.player->HasTitle());

    one.Load("five.wav");
    two.Load("five.wav");
    EXPECT_TRUE(one.player->HasTitle());
    two.player->Play();  // deck 2 plays: deck 1 is idle and next
    EXPECT_TRUE(decks.AnyPlaying());
    EXPECT_EQ(&decks.IdleDeck(), one.player.get());
    EXPECT_EQ(&decks.NextDeck(), one.player.get());
    EXPECT_EQ(decks.ActiveTitle(), &two.title);

    one.player->Play();  // both play: deck 1 asked first
    EXPECT_EQ(decks.ActiveTitle(), &one.title);
    EXPECT_EQ(&decks.IdleDeck(), two.player.get());
    EXPECT_EQ(&decks.NextDeck(), two.player.get());

    one.player->Pause(true);  // a paused deck is active, but does not play
    EXPECT_TRUE(one.player->IsActive());
    EXPECT_TRUE(decks.AnyPaused());
    EXPECT_EQ(&decks.IdleDeck(), two.player.get());
    EXPECT_EQ(&decks.NextDeck(), one.player.get());
}

}  // namespace
