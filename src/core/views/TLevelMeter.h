#pragma once

#include <cstdint>

// The meter rule: how a deck's level becomes the value of its LED meter (0..32768). The level is
// a channel's as the player gives it (low word left, high word right); the meter shows the mean
// of both sides, goes up at once, comes down by a fifth of the difference per level, and drops
// to 0 at once when the level is 0.
class TLevelMeter {
public:
    // The mean of the two sides of a packed level.
    static int MeanOf(uint32_t level);
    // The value shown next when `shown` is shown and `value` arrives.
    static int Next(int shown, int value);

    // One meter: shows `level` and returns the value to draw.
    int Show(uint32_t level)
    {
        shown_ = Next(shown_, MeanOf(level));
        return shown_;
    }
    int Shown() const { return shown_; }

private:
    int shown_ = 0;
};
