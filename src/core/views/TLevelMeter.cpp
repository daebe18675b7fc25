/*
 * Turns a packed stereo level into a meter value that rises at once and falls by a fifth of the
 * gap.
 */
#include "TLevelMeter.h"

int TLevelMeter::MeanOf(uint32_t level)
{
    return int(((level & 0xFFFF) + (level >> 16)) / 2);
}

int TLevelMeter::Next(int shown, int value)
{
    if (value <= 0) return 0;
    // Example: shown 1000 and value 500 give 1000 - 100 = 900.
    if (value < shown) return shown - int((shown - value) * 0.2);
    return value;
}
