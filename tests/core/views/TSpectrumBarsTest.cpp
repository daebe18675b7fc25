#include "core/views/TSpectrumBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<float> Frame(float value)
{
    return std::vector<float>(512, value);
}

TEST(TSpectrumBars, TargetOfAMagnitude)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float magnitude;
        int height;
        int target;
    } cases[] = {
        {0.0f, 100, -5},        // silence aims below the baseline
        {0.0078125f, 100, 10},  // x 20: 15.625 - 5 truncated
        {0.019f, 113, 37},      // just under 0.02 ends higher than ...
        {0.02f, 113, 17},       // ... just over it (x 10): the steps are not continuous
        {0.03125f, 100, 26},    // x 10
        {0.0625f, 100, 32},     // x 6
        {0.125f, 100, 38},      // x 3.5
        {0.25f, 100, 45},       // x 2
        {0.29f, 113, 60},       // x 2
        {0.3f, 113, 28},        // unchanged
        {0.5f, 100, 45},        // unchanged
        {1.0f, 300, 240},       // full scale: held at 80 %
        {-1.0f, 300, 240},      // the magnitude counts
        {1e30f, 300, 240},      // no overflow
        {0.3f, 301, 85},        // 90.3 - 5 truncated
        {1.0f, 301, 240},       // 80 % of 301 truncated
        {nan, 100, -5},         // a broken bin is silence
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSpectrumBars::Target(c.magnitude, c.height), c.target)
            << c.magnitude << " in " << c.height;
}

// Silence after a full-scale frame: the bars sink by 8 pixels per frame to 0, the caps close a
// tenth of their distance per frame and reach 0 as well.
TEST(TSpectrumBars, SilenceSinksBarsByEightPixelsPerFrame)
{
    TSpectrumBars bars;
    bars.Advance(Frame(1.0f), 300);
    ASSERT_EQ(bars.BarHeight(0), 240);
    ASSERT_EQ(bars.CapLevel(255), 240);
    const std::vector<float> silence = Frame(0.0f);
    int frames = 0;
    int cap = bars.CapLevel(7);
    const int firstCaps[] = {215, 193, 173};
    while (bars.BarHeight(7) > 0) {
        const int before = bars.BarHeight(7);
        bars.Advance(silence, 300);
        ++frames;
        EXPECT_EQ(bars.BarHeight(7), std::max(0, before - 8));
        EXPECT_LT(bars.CapLevel(7), cap) << "the cap falls every frame";
        if (frames <= 3) EXPECT_EQ(bars.CapLevel(7), firstCaps[frames - 1]);
        cap = bars.CapLevel(7);
    }
    EXPECT_EQ(frames, 30);
    // 240 - (240 + 5) x 0.1 = 215.5, and so on, each truncated.
    EXPECT_EQ(bars.CapLevel(7), 2);
    bars.Advance(silence, 300);
    EXPECT_EQ(bars.CapLevel(7), 1);
    for (int i = 0; i < 100 && bars.CapLevel(7) > 0; ++i) bars.Advance(silence, 300);
    EXPECT_EQ(bars.CapLevel(7), 0);
}

TEST(TSpectrumBars, AFullScaleBinHoldsAtEightyPercent)
{
    TSpectrumBars bars;
    std::vector<float> frame = Frame(0.0f);
    frame[10] = 1.0f;
    for (int i = 0; i < 5; ++i) bars.Advance(frame, 200);
    EXPECT_EQ(bars.BarHeight(10), 160);
    EXPECT_EQ(bars.CapLevel(10), 160);
    EXPECT_EQ(bars.BarHeight(11), 0);
    const TSpectrumBars::TBarPlace place = bars.Place(10, 600, 200);
    EXPECT_EQ(place.baseline, 195);
    EXPECT_EQ(place.top, 35);
    EXPECT_EQ(place.capY, 35);
    // The bin stride picks every other bin.
    TSpectrumBars strided;
    strided.BinStride = 2;
    strided.Advance(frame, 200);
    EXPECT_EQ(strided.BarHeight(5), 160);
    EXPECT_EQ(strided.BarHeight(10), 0);
    EXPECT_EQ(strided.BarHeight(255), 0) << "bins past the FFT are silence";
}

TEST(TSpectrumBars, GeometryOfTheBox)
{
    const struct {
        int width;
        int barWidth;
        int visible;
        int lastLeft;  // of the last bar that begins inside
    } cases[] = {
        {400, 1, 198, 399},  // 1-pixel bars, the upper bins cut off at the right edge
        {511, 1, 253, 509},  {512, 2, 169, 509},   {767, 2, 254, 764},   {768, 3, 191, 765},
        {1000, 3, 249, 997}, {1290, 5, 215, 1289}, {1800, 7, 225, 1797}, {3, 1, 0, -1},
    };
    TSpectrumBars bars;
    for (const auto& c : cases) {
        EXPECT_EQ(TSpectrumBars::BarWidth(c.width), c.barWidth) << c.width;
        EXPECT_EQ(TSpectrumBars::VisibleBars(c.width), c.visible) << c.width;
        if (c.visible == 0) continue;
        const TSpectrumBars::TBarPlace last = bars.Place(c.visible - 1, c.width, 100);
        EXPECT_EQ(last.left, c.lastLeft) << c.width;
        EXPECT_LT(last.left, c.width);
        if (c.visible < TSpectrumBars::kBars)
            EXPECT_GE(bars.Place(c.visible, c.width, 100).left, c.width);
    }
    EXPECT_EQ(bars.Place(0, 400, 100).left, 5);
    EXPECT_EQ(bars.Place(1, 400, 100).left, 7);  // one pixel bar, one pixel gap
}

}  // namespace
