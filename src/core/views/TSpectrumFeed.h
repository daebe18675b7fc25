#pragma once

#include "core/player/TPlayerChannel.h"

#include <array>
#include <functional>
#include <span>

class TDeckControl;

// Feeds the spectrum from the decks: every poll of a deck asks its stream for the FFT, but only
// while the spectrum's panel is visible, so a hidden panel costs no FFT work. Both decks feed it
// in turn. A paused deck and Stop empty it. Window thread only.
class TSpectrumFeed {
public:
    using TFft = std::array<float, AudioStream::kFftValues>;

    explicit TSpectrumFeed(TDeckControl& decks);
    ~TSpectrumFeed();
    TSpectrumFeed(const TSpectrumFeed&) = delete;
    TSpectrumFeed& operator=(const TSpectrumFeed&) = delete;

    // The spectrum's panel is shown; the spectrum exists once the start-up has finished.
    bool Visible = false;
    // Closing: nothing is fed any more.
    bool ShuttingDown = false;

    // Reads the FFT of a deck's stream (the channel's by default).
    std::function<TFft(TPlayerChannel& channel)> RequestFft;
    // One frame of magnitudes to draw.
    std::function<void(std::span<const float> magnitudes)> OnDrawFrame;
    // The display empties.
    std::function<void()> OnClear;

private:
    TDeckControl& decks_;
};
