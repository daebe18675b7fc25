#include "core/views/TLevelMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TLevelMeter, TheRule)
{
    struct Case {
        int shown;
        int value;
        int next;
    };
    const Case cases[] = {
        {0, 1000, 1000},     // up at once
        {1000, 3000, 3000},  // up at once
        {3000, 3000, 3000},  // stays
        {3000, 1000, 2600},  // down by a fifth of the difference
        {1000, 996, 1000},   // less than 5 apart: the fifth rounds to nothing
        {1000, 995, 999},    // a fifth of 5
        {32768, 1, 26215},   // 32768 - int(32767 * 0.2)
        {3000, 0, 0},        // silence drops at once
        {3000, -5, 0},       // nothing below 0
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLevelMeter::Next(c.shown, c.value), c.next) << c.shown << " " << c.value;
}

TEST(TLevelMeter, MeanOfBothSides)
{
    struct Case {
        uint32_t level;
        int mean;
    };
    const Case cases[] = {
        {0u, 0},
        {0x00001000u, 0x800},   // left only
        {0x10000000u, 0x800},   // right only
        {0x20001000u, 0x1800},  // both
        {0x80008000u, 32768},   // full scale both sides
        {0x00010000u | 1u, 1},  // 1 and 1
        {0x00000001u, 0},       // half of 1 rounds down
    };
    for (const Case& c : cases) EXPECT_EQ(TLevelMeter::MeanOf(c.level), c.mean) << c.level;
}

TEST(TLevelMeter, AMeterFallsSlowlyAndDropsOnSilence)
{
    TLevelMeter meter;
    std::vector<int> shown;
    for (const uint32_t level : {0x27102710u, 0x03E803E8u, 0x03E803E8u, 0u, 0x00640064u})
        shown.push_back(meter.Show(level));
    // 10000; 10000 - 1800; 8200 - 1440; 0; 100
    EXPECT_EQ(shown, (std::vector<int>{10000, 8200, 6760, 0, 100}));
    EXPECT_EQ(meter.Shown(), 100);
}

}  // namespace
