/*
 * Tests how TDeckOnAir::Of maps a deck's state to a row state, a frame colour and a caption. An
 * empty deck gives None, -1 and an empty caption. A playing deck, the deck holding the next title
 * and a paused deck each get their own state, colour and caption. The TwoDecks rig loads three
 * titles, and Render advances playback so the decks reach those states.
 */
#include "core/workspace/TDeckOnAir.h"

#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

namespace {

// Playing, paused, waiting and empty decks each look different, in the grids' deck-row colours.
TEST(TDeckOnAir, TheDeckOnAirThePausedAndTheWaitingOneDiffer)
{
    TwoDecks t(3);
    EXPECT_EQ(TDeckOnAir::Of(*t.deck1).state, TDeckRowState::None);
    // -1 stands for no frame when the deck holds nothing.
    EXPECT_EQ(TDeckOnAir::Of(*t.deck1).FrameColour(), -1);
    EXPECT_TRUE(TDeckOnAir::Of(*t.deck1).Caption().isEmpty());

    // Starting play at row 1 fills deck 1; after rendering, deck 2 holds the title that follows.
    t.list.SetCurrentRow(1);
    t.decks->PlayButton();
    t.Render(300);
    ASSERT_TRUE(t.deck1->IsPlaying());
    ASSERT_TRUE(t.deck2->HasTitle());  // the next title waits in deck 2
    const TDeckOnAir onAir = TDeckOnAir::Of(*t.deck1);
    const TDeckOnAir waiting = TDeckOnAir::Of(*t.deck2);
    EXPECT_EQ(onAir.state, TDeckRowState::Playing);
    EXPECT_EQ(onAir.FrameColour(), 0x00A400);
    EXPECT_EQ(onAir.Caption(), "AUF SENDUNG");
    EXPECT_EQ(waiting.state, TDeckRowState::Loaded);
    EXPECT_EQ(waiting.FrameColour(), 0xB30000);
    EXPECT_EQ(waiting.Caption(), "BEREIT");

    // Pausing deck 1 changes its row state, colour and caption; a render has to run before Of
    // shows it.
    t.decks->Pause(true);
    t.Render(100);
    const TDeckOnAir paused = TDeckOnAir::Of(*t.deck1);
    EXPECT_EQ(paused.state, TDeckRowState::Paused);
    EXPECT_EQ(paused.FrameColour(), 0x6F6F00);
    EXPECT_EQ(paused.Caption(), "PAUSE");
}

}  // namespace
