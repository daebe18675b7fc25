/*
 * Keeps the fader time in range and works out the fade chart's progress from its start time and
 * duration.
 */
#include "TCrossFade.h"

#include <algorithm>

void TCrossFade::SetFadeTime(int tenths)
{
    fadeTime_ = std::clamp(tenths, 0, 100);
}

void TCrossFade::Begin(uint32_t durationMs, uint32_t now)
{
    chartDuration_ = durationMs;
    chartStart_ = now;
}

double TCrossFade::Tick(uint32_t now)
{
    if (chartDuration_ == 0) chartDuration_ = 1;
    // The subtraction is unsigned, so it stays right across a clock wrap.
    const double x = double(now - chartStart_) / double(chartDuration_) * 100.0;
    return x >= 100.0 ? 100.0 : x;
}
