#pragma once

#include <cstdint>

// The cross-fade's numbers without the decks: the fader in tenths of a second (0..10 s) and where
// the fader chart's cross-hair stands. Whether a fade runs is the deck programme's state. The
// caller gives the clock's time. Window thread only.
class TCrossFade {
public:
    explicit TCrossFade(int tenths) { SetFadeTime(tenths); }

    // Clamped to 0..100 tenths.
    void SetFadeTime(int tenths);
    int FadeTime() const { return fadeTime_; }
    // The decks' automatic fade in ms.
    uint32_t FadeMs() const { return uint32_t(fadeTime_) * 100; }
    // The fade of "Überblenden" and the play buttons in ms: 100 ms while the fader stands at 0.
    uint32_t ManualFadeMs() const { return fadeTime_ == 0 ? 100 : FadeMs(); }

    // A fade of `durationMs` starts at `now`: the chart runs.
    void Begin(uint32_t durationMs, uint32_t now);
    // The chart's cross-hair in percent of the fade; at 100 the fade is over.
    double Tick(uint32_t now);
    uint32_t ChartStart() const { return chartStart_; }
    uint32_t ChartDuration() const { return chartDuration_; }

private:
    int fadeTime_ = 0;
    uint32_t chartStart_ = 0;
    uint32_t chartDuration_ = 0;
};
