#include "core/views/TSpectrumBars.h"
#include "core/views/TSpectrumFeed.h"
#include "support/OnAirRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The two decks on the offline device feeding the spectrum's bars, with every FFT request
// counted per deck.
struct FeedRig : OnAirRig {
    std::unique_ptr<TSpectrumFeed> feed;
    TSpectrumBars bars;
    int requests[2] = {0, 0};
    int frames = 0;
    int clears = 0;

    FeedRig() : OnAirRig(4, 20)
    {
        feed = std::make_unique<TSpectrumFeed>(*decks);
        const auto fft = feed->RequestFft;
        feed->RequestFft = [this, fft](TPlayerChannel& channel) {
            ++requests[&channel == &deck1->Channel() ? 0 : 1];
            return fft(channel);
        };
        QObject::connect(feed.get(), &TSpectrumFeed::FrameReady,
                         [this](std::span<const float> magnitudes) {
                             ++frames;
                             bars.Advance(magnitudes, 200);
                         });
        QObject::connect(feed.get(), &TSpectrumFeed::Cleared, [this] { ++clears; });
        list.SetCurrentRow(1);
    }
    ~FeedRig() { feed.reset(); }
    int Requests() const { return requests[0] + requests[1]; }
    int HighestBar() const
    {
        int highest = 0;
        for (int i = 1; i < TSpectrumBars::kBars; ++i)
            if (bars.BarHeight(i) > bars.BarHeight(highest)) highest = i;
        return highest;
    }
};

// Hidden: not one FFT; shown: one per poll of the playing deck, and the 1 kHz tone stands out.
TEST(TSpectrumFeed, AHiddenPanelRequestsNoFft)
{
    FeedRig r;
    r.decks->PlayButton();
    r.Render(1000);
    ASSERT_TRUE(r.deck1->IsPlaying());
    EXPECT_EQ(r.Requests(), 0);
    EXPECT_EQ(r.frames, 0);
    r.feed->Visible = true;
    r.Render(1000);
    EXPECT_GE(r.requests[0], 19);
    EXPECT_LE(r.requests[0], 21);
    EXPECT_EQ(r.requests[1], 0) << "deck 2 only holds its title";
    EXPECT_EQ(r.frames, r.Requests());
    // 1000 Hz lies in bin 23 of 1024 points at 44.1 kHz.
    // The compression lifts the tone's neighbours above it; the peak stays beside bin 23.
    EXPECT_GT(r.bars.BarHeight(23), 50);
    EXPECT_NEAR(r.HighestBar(), 23, 2);
    EXPECT_EQ(r.bars.BarHeight(200), 0);
    const int shown = r.bars.BarHeight(23);
    // Hidden again: the requests stop, the levels stay where they were.
    r.feed->Visible = false;
    const int before = r.Requests();
    r.Render(500);
    EXPECT_EQ(r.Requests(), before);
    EXPECT_EQ(r.bars.BarHeight(23), shown);
}

// During a cross-fade both decks feed the same spectrum in turn.
TEST(TSpectrumFeed, BothDecksFeedItDuringACrossFade)
{
    FeedRig r;
    r.feed->Visible = true;
    r.decks->PlayButton();
    r.Render(500);
    r.decks->FadeToNext();
    ASSERT_TRUE(r.RenderUntil([&] { return r.deck2->IsPlaying(); }, 3000));
    const int first[2] = {r.requests[0], r.requests[1]};
    r.Render(300);
    EXPECT_GT(r.requests[0], first[0]);
    EXPECT_GT(r.requests[1], first[1]);
}

// Pausing empties the display, the levels are kept, and resuming continues from them. Stop
// empties it too; a deck that ends by itself leaves the last frame standing.
TEST(TSpectrumFeed, PauseEmptiesTheDisplayAndResumeContinuesFromTheKeptLevels)
{
    FeedRig r;
    r.feed->Visible = true;
    r.decks->PlayButton();
    r.Render(500);
    const int shown = r.bars.BarHeight(23);
    ASSERT_GT(shown, 50);
    r.decks->Pause(true);
    EXPECT_EQ(r.clears, 1);
    const int frames = r.frames;
    r.Render(500);
    EXPECT_EQ(r.frames, frames) << "a paused deck is not polled";
    EXPECT_EQ(r.bars.BarHeight(23), shown);
    r.decks->Pause(false);
    r.Render(60);
    EXPECT_EQ(r.frames, frames + 1);
    EXPECT_GE(r.bars.BarHeight(23), shown - TSpectrumBars::kBarFall) << "from the kept level";
    r.decks->Stop();
    EXPECT_EQ(r.clears, 2);

    FeedRig ends;
    ends.feed->Visible = true;
    ends.decks->PlayButton();
    ends.decks->FadeToNext();  // deck 1 fades out over 2 s, deck 2 takes over
    ASSERT_TRUE(ends.RenderUntil([&] { return !ends.deck1->IsPlaying(); }, 5000));
    EXPECT_EQ(ends.clears, 0);
}

}  // namespace
