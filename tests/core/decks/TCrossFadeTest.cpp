#include "core/decks/TCrossFade.h"

#include <gtest/gtest.h>

namespace {

TEST(TCrossFade, FadeTimesInTenths)
{
    struct Case {
        int tenths;
        int kept;
        uint32_t fadeMs;
        uint32_t manualMs;
    };
    const Case cases[] = {
        {30, 30, 3000, 3000}, {0, 0, 0, 100},  // the fader at 0: "Überblenden" still takes 100 ms
        {1, 1, 100, 100},     {100, 100, 10000, 10000}, {101, 100, 10000, 10000},  // at most 10 s
        {-5, 0, 0, 100},
    };
    for (const Case& c : cases) {
        TCrossFade fade(c.tenths);
        EXPECT_EQ(fade.FadeTime(), c.kept) << c.tenths;
        EXPECT_EQ(fade.FadeMs(), c.fadeMs) << c.tenths;
        EXPECT_EQ(fade.ManualFadeMs(), c.manualMs) << c.tenths;
    }
}

TEST(TCrossFade, TheChartRunsUntilTheFadeIsOver)
{
    TCrossFade fade(20);
    fade.Begin(2000, 5000);
    EXPECT_EQ(fade.ChartStart(), 5000u);
    EXPECT_EQ(fade.ChartDuration(), 2000u);
    EXPECT_DOUBLE_EQ(fade.Tick(5000), 0.0);
    EXPECT_DOUBLE_EQ(fade.Tick(5500), 25.0);
    EXPECT_DOUBLE_EQ(fade.Tick(6990), 99.5);
    EXPECT_DOUBLE_EQ(fade.Tick(7000), 100.0);
    EXPECT_DOUBLE_EQ(fade.Tick(9000), 100.0);  // stays over

    // A fade of no time is over at its first tick after its start.
    fade.Begin(0, 100);
    EXPECT_EQ(fade.ChartDuration(), 0u);
    EXPECT_DOUBLE_EQ(fade.Tick(100), 0.0);
    EXPECT_EQ(fade.ChartDuration(), 1u);
    EXPECT_DOUBLE_EQ(fade.Tick(101), 100.0);
}

}  // namespace
