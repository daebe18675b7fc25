#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The spectrum's bars: 256 bars from the deck's FFT magnitudes, each with a height that falls at
// a fixed speed and a cap level that follows a smoothed target; their places in a box of a given
// size. The window's spectrum view draws what this says. Window thread only.
class TSpectrumBars {
public:
    static constexpr int kBars = 256;
    static constexpr int kBarFall = 8;  // pixels a bar sinks per frame
    static constexpr int kMargin = 5;   // left of the first bar, free strip at the bottom

    // Colours as 0xRRGGBB; the skin's scheme gives them.
    struct TColours {
        uint32_t background;
        uint32_t bar;
        uint32_t cap;
    };

    // Where bar i stands in a box, in pixels: x from left to left + width - 1; the cap line at
    // capY; the bar from top to the baseline (exclusive).
    struct TBarPlace {
        int left;
        int width;
        int capY;
        int top;
        int baseline;
    };

    // The bar width in a box `width` pixels wide: 1 below 512, 2 up to 767, and so on.
    static int BarWidth(int width);
    // How many bars begin inside the box; the others are cut off at the right edge.
    static int VisibleBars(int width);
    // The stepwise lift of quiet magnitudes (the steps are not continuous).
    static float Compress(float magnitude);
    // The height a magnitude aims at in a box `height` pixels high: at most 80 % of it.
    static int Target(float magnitude, int height);

    // One frame: every bar moves towards the magnitude of its bin. Missing bins count as silence.
    void Advance(std::span<const float> magnitudes, int height);
    TBarPlace Place(int bar, int width, int height) const;
    int CapLevel(int bar) const { return capLevel_[size_t(bar)]; }
    int BarHeight(int bar) const { return barHeight_[size_t(bar)]; }

    // False while a frame is being drawn: a frame arriving meanwhile is dropped.
    bool Ready = true;
    int BinStride = 1;
    bool DrawCaps = true;

private:
    std::array<int, kBars> capLevel_{};
    std::array<int, kBars> barHeight_{};
};
