#include "TSpectrumBars.h"

#include <algorithm>
#include <cmath>

namespace {

struct SkinRow {
    const char* name;
    TSpectrumBars::TColours colours;
};

// Background, bars and cap line of each skin; the first row is the fallback.
constexpr SkinRow kSkins[] = {
    {"DARKSIDE", {0x222222, 0xFEE17A, 0x00FF00}},
    {"DARKROOM", {0x000000, 0xFEE17A, 0x00FFFF}},
    {"CARAMEL", {0xF3F1E5, 0x6BBCFF, 0x808080}},
    {"COFFEE", {0xFBF8F0, 0x000000, 0x0000FF}},
    {"PUMPKIN", {0x808080, 0xFDA219, 0x00FF00}},
    {"SEVEN", {0xD7E6FF, 0x000080, 0xFF0000}},
    {"SHARP", {0xBEC0CF, 0x000000, 0xFF0000}},
    {"STARDUST", {0xEFF2F8, 0x000080, 0xC0C0C0}},
    {"OFFICE2007BLACK", {0xF0F0F0, 0xA37633, 0x808080}},
    {"OFFICE2007BLUE", {0xE3EFFF, 0x808080, 0xFF0000}},
    {"OFFICE2007SILVER", {0xF0F1F2, 0x808080, 0xFF0000}},
    {"OFFICE2010BLACK", {0x838383, 0xFA9B0A, 0x00FFFF}},
    {"OFFICE2010BLUE", {0xCFDDEE, 0x40679E, 0x008000}},
    {"OFFICE2010SILVER", {0xE9EDF1, 0x40679E, 0x008000}},
};

}  // namespace

TSpectrumBars::TColours TSpectrumBars::ColoursOf(const QString& skinName)
{
    const QString upper = skinName.toUpper();
    for (const SkinRow& row : kSkins)
        if (upper == QLatin1String(row.name)) return row.colours;
    return kSkins[0].colours;
}

int TSpectrumBars::BarWidth(int width)
{
    return std::max(1, (width - kBars) / kBars + 1);
}

int TSpectrumBars::VisibleBars(int width)
{
    const int step = BarWidth(width) + 1;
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
