#include "core/decks/TVolumeRamps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TRamp = TVolumeRamps::TRamp;

// Runs the ramp to its end and answers the volumes of every tick.
std::vector<int> RunToTheEnd(TVolumeRamps& ramps, int quiet)
{
    std::vector<int> seen;
    while (ramps.Tick(quiet) && seen.size() < 200) seen.push_back(ramps.Volume());
    return seen;
}

TEST(TVolumeRamps, StartsAtTheGivenVolume)
{
    struct Case {
        int given;
        int kept;
    };
    for (const Case c : {Case{80, 80}, Case{35, 35}, Case{0, 0}, Case{140, 100}, Case{-3, 0}}) {
        const TVolumeRamps ramps(c.given);
        EXPECT_EQ(ramps.Volume(), c.kept) << c.given;
        EXPECT_EQ(ramps.NormalVolume(), c.kept) << c.given;
        EXPECT_TRUE(ramps.Enabled());
        EXPECT_FALSE(ramps.Running());
    }
}

TEST(TVolumeRamps, StepsAreATwentiethOfTheDistance)
{
    struct Case {
        int volume;
        TRamp ramp;
        int quiet;
        int step;
        int ticks;
        int end;
    };
    const Case cases[] = {
        {80, TRamp::Mute, 10, 4, 20, 0},
        {100, TRamp::Mute, 10, 5, 20, 0},
        {15, TRamp::Mute, 10, 1, 15, 0},  // less than 20 to go: one per tick
        {80, TRamp::Silent, 10, 3, 24, 10},
        {5, TRamp::Silent, 10, 1, 5, 10},   // quieter than "Leise": up to it
        {80, TRamp::Normal, 10, 1, 1, 80},  // at its end already: one tick sees it
    };
    for (const Case& c : cases) {
        TVolumeRamps ramps(c.volume);
        ramps.Start(c.ramp, c.quiet);
        EXPECT_EQ(ramps.Step(), c.step) << c.volume;
        EXPECT_TRUE(ramps.Running());
        const std::vector<int> seen = RunToTheEnd(ramps, c.quiet);
        EXPECT_EQ(int(seen.size()), c.ticks) << c.volume;
        EXPECT_EQ(ramps.Volume(), c.end) << c.volume;
        EXPECT_FALSE(ramps.Running());
        EXPECT_FALSE(ramps.Tick(c.quiet));  // nothing runs: no change
        EXPECT_EQ(ramps.Volume(), c.end);
    }
}

TEST(TVolumeRamps, OperatorValuesAndTheSlider)
{
    TVolumeRamps ramps(80);
    EXPECT_TRUE(ramps.SetVolume(60, true));  // the operator: the new normal volume
    EXPECT_EQ(ramps.NormalVolume(), 60);
    EXPECT_FALSE(ramps.SetVolume(50, false));  // the program: not the normal volume
    EXPECT_EQ(ramps.Volume(), 50);
    EXPECT_EQ(ramps.NormalVolume(), 60);
    EXPECT_TRUE(ramps.SetVolume(120, true));
    EXPECT_EQ(ramps.Volume(), 100);

    ramps.Start(TRamp::Mute, 10);
    EXPECT_FALSE(ramps.Enabled());
    EXPECT_FALSE(ramps.SetVolume(70, true));  // the slider is off: the ramp goes on
    EXPECT_TRUE(ramps.Running());
    EXPECT_EQ(ramps.NormalVolume(), 100);
    RunToTheEnd(ramps, 10);
    const TVolumeRamps::TView muted = ramps.View();
    EXPECT_EQ(muted.volume, 0);
    EXPECT_FALSE(muted.enabled);
    EXPECT_FALSE(muted.ramping);

    ramps.Start(TRamp::Normal, 10);
    EXPECT_TRUE(ramps.View().enabled);
    EXPECT_TRUE(ramps.View().ramping);
    ramps.Tick(10);
    EXPECT_TRUE(ramps.SetVolume(30, true));  // the operator takes over: the ramp ends
    EXPECT_FALSE(ramps.Running());
    EXPECT_EQ(ramps.Ramp(), TRamp::None);
    EXPECT_EQ(ramps.NormalVolume(), 30);
}

}  // namespace
