/*
 * Computes the bar and cap heights for each frame of magnitudes, and the pixel boxes in which the
 * view draws them.
 */
#include "TSpectrumBars.h"

#include <algorithm>
#include <cmath>

int TSpectrumBars::BarWidth(int width)
{
    // Example: width 600 gives (600 - 256) / 256 + 1 = 2; a width under 512 gives 1, and max keeps
    // tiny widths at 1.
    return std::max(1, (width - kBars) / kBars + 1);
}

int TSpectrumBars::VisibleBars(int width)
{
    const int step = BarWidth(width) + 1;
    // Ceiling of the usable width over the step of bar plus gap: width 600 with step 3 gives (595
    // + 2) / 3 = 199 bars.
    return std::clamp((width - kMargin + step - 1) / step, 0, kBars);
}

float TSpectrumBars::Compress(float v)
{
    if (v < 0.02f) return v * 20;
    if (v < 0.05f) return v * 10;
    if (v < 0.1f) return v * 6;
    if (v < 0.2f) return v * 3.5f;
    if (v < 0.3f) return v * 2;
    return v;
}

int TSpectrumBars::Target(float magnitude, int height)
{
    const float v = Compress(std::abs(magnitude));
    // A NaN from the FFT counts as silence; huge values stop at the cap below.
    const double aimed = std::isfinite(v) ? double(height) * v - kMargin : -kMargin;
    const double most = double(height) * 0.8;
    return aimed > most ? int(most) : int(aimed);
}

void TSpectrumBars::Advance(std::span<const float> magnitudes, int height)
{
    for (int i = 0; i < kBars; ++i) {
        const size_t bin = size_t(i) * size_t(std::max(1, BinStride));
        const int t = Target(bin < magnitudes.size() ? magnitudes[bin] : 0.0f, height);
        int& level = capLevel_[size_t(i)];
        int& bar = barHeight_[size_t(i)];
        // The cap closes a tenth of the gap per frame and the bar sinks kBarFall pixels, while
        // both jump up to a higher target at once.
        level = t >= level ? t : int(level - (level - t) * 0.1);
        bar = t >= bar ? t : bar - kBarFall;
        level = std::max(level, 0);
        bar = std::max(bar, 0);
    }
}

TSpectrumBars::TBarPlace TSpectrumBars::Place(int bar, int width, int height) const
{
    const int b = BarWidth(width);
    const int baseline = height - kMargin;
    return {(b + 1) * bar + kMargin, b, baseline - CapLevel(bar), baseline - BarHeight(bar),
            baseline};
}
