/*
 * Tests TTransportKeys on the two-deck rig. Media keys are accepted at most once per
 * kMediaKeyGapMs window and never during a fade. Ctrl+F11 and the Pause key toggle the active
 * deck, and Pause over stopped decks only clears the displays. KeysRig binds the keys to the rig's
 * decks and clock, counts OnClearDisplays calls, and moves time only by rendering.
 */
#include "core/workspace/TTransportKeys.h"

#include "support/TwoDecksRig.h"

#include <gtest/gtest.h>

namespace {

using Key = TTransportKeys::TMediaKey;

struct KeysRig : TwoDecks {
    TTransportKeys keys{*decks, clock};
    int cleared = 0;
    // A fade of 0.2 s, so a fade can start and end inside one 500 ms window.
    KeysRig() : TwoDecks(3, {80, 2})
    {
        // Selects row 1, so a play key with nothing on air has a playlist row to start from.
        list.SetCurrentRow(1);
        keys.OnClearDisplays = [this] { ++cleared; };
    }
    bool Media(Key key) { return keys.MediaKey(int(key)); }
    void Wait(int ms) { Render(ms); }  // the offline device moves the clock
};

TEST(TTransportKeys, MediaKeysActOnceWithinHalfASecondAndNotDuringAFade)
{
    KeysRig t;
    const int64_t start = t.clock.NowMs();
    // The clock has not moved yet, so this accepted key opens the gap window at `start`.
    ASSERT_TRUE(t.Media(Key::PlayPause));  // nothing plays: start from the playlist
    EXPECT_TRUE(t.deck1->IsPlaying());
    t.Wait(300);
    EXPECT_FALSE(t.Media(Key::PlayPause)) << "300 ms after the last accepted key";
    EXPECT_TRUE(t.deck1->IsPlaying());

    // A key during a fade is ignored and does not restart the window.
    t.decks->FadeToNext();
    ASSERT_TRUE(t.decks->IsFading());
    EXPECT_FALSE(t.Media(Key::Stop));
    // Each Tick after 50 ms of rendering lets the poller notice when the fade has ended.
    while (t.decks->IsFading()) {
        t.Wait(50);
        t.poller.Tick();
    }
    ASSERT_LT(t.clock.NowMs() - start, TTransportKeys::kMediaKeyGapMs);
    // Lands 10 ms past the window opened at `start`. For example, if the fade ended at 250 ms,
    // this waits 260 ms and reaches 510 ms.
    t.Wait(int(TTransportKeys::kMediaKeyGapMs - (t.clock.NowMs() - start)) + 10);
    EXPECT_TRUE(t.Media(Key::Stop)) << "500 ms after the accepted key, whatever came between";
    EXPECT_FALSE(t.deck1->IsPlaying() || t.deck2->IsPlaying());

    EXPECT_FALSE(t.keys.MediaKey(99)) << "unknown commands are ignored";
}

TEST(TTransportKeys, PauseAndPlayPauseRules)
{
    struct Step {
        const char* what;
        std::function<void(KeysRig&)> press;
        bool playing;
        bool paused;
        bool pauseButton;
    };
    const Step steps[] = {
        {"Ctrl+F11 with nothing playing or paused starts the playlist",
         [](KeysRig& t) { t.keys.PlayPauseKey(); }, true, false, false},
        {"Ctrl+F11 pauses what plays", [](KeysRig& t) { t.keys.PlayPauseKey(); }, false, true,
         true},
        {"Ctrl+F11 resumes the paused deck", [](KeysRig& t) { t.keys.PlayPauseKey(); }, true, false,
         false},
        {"the Pause key pauses the active deck", [](KeysRig& t) { t.keys.PauseKey(); }, false, true,
         true},
        {"and resumes it", [](KeysRig& t) { t.keys.PauseKey(); }, true, false, false},
        {"the media Pause key pauses while the button is up",
         [](KeysRig& t) { t.Media(Key::Pause); }, false, true, true},
        {"and resumes when pressed again", [](KeysRig& t) { t.Media(Key::Pause); }, true, false,
         false},
    };
    KeysRig t;
    for (const Step& step : steps) {
        // 600 ms exceeds the 500 ms gap, so no press in the table is swallowed.
        t.Wait(600);
        step.press(t);
        EXPECT_EQ(t.deck1->IsPlaying(), step.playing) << step.what;
        EXPECT_EQ(t.deck1->IsPaused(), step.paused) << step.what;
        EXPECT_EQ(t.decks->PauseDown(), step.pauseButton) << step.what;
    }
    // Only the two PauseKey steps count; Ctrl+F11 and the media Pause key never fire
    // OnClearDisplays.
    EXPECT_EQ(t.cleared, 2) << "the Pause key clears meters and spectrum every time";
}

TEST(TTransportKeys, ThePauseKeyOverStoppedDecksOnlyClearsTheDisplays)
{
    KeysRig t;
    t.keys.PauseKey();
    EXPECT_EQ(t.cleared, 1);
    EXPECT_FALSE(t.deck1->IsPlaying() || t.deck1->IsPaused() || t.deck2->IsPaused());

    ASSERT_TRUE(t.Media(Key::Mute));
    EXPECT_TRUE(t.decks->RampRunning()) << "the media mute key ramps as Ctrl+M";
}

}  // namespace
