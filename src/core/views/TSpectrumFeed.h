#pragma once

#include "core/player/TPlayerChannel.h"

#include <QObject>

#include <array>
#include <functional>
#include <span>

class TDeckControl;

// Feeds the spectrum from the decks: every poll of a deck asks its stream for the FFT, but only
// while the spectrum's panel is visible, so a hidden panel costs no FFT work. Both decks feed it
// in turn. A paused deck and Stop empty it. Window thread only.
class TSpectrumFeed final : public QObject {
    Q_OBJECT
public:
    using TFft = std::array<float, AudioStream::kFftValues>;

    explicit TSpectrumFeed(TDeckControl& decks);
    ~TSpectrumFeed() override;

    // The spectrum's panel is shown; the spectrum exists once the start-up has finished.
    bool Visible = false;
    // Closing: nothing is fed any more.
    bool ShuttingDown = false;

    // Reads the FFT of a deck's stream (the channel's by default; tests put their own).
    std::function<TFft(TPlayerChannel& channel)> RequestFft;

signals:
    // One frame of magnitudes to draw.
    void FrameReady(std::span<const float> magnitudes);
    // The display empties.
    void Cleared();

private:
    TDeckControl& decks_;
};
