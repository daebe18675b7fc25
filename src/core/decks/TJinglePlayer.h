#pragma once

#include "TSidePlayer.h"

#include <cstdint>

// The jingle player's rules: a side player on the main device, without the decks' end-of-title
// and fade-point handling, with a soft mute (JpMute/JpLoud in about 20 ticks of 50 ms) on top of
// its inverted volume. It decides; the panel shows View() and forwards the operator. Window thread
// only.
class TJinglePlayer final : public TSidePlayer {
    Q_OBJECT
public:
    static constexpr int kMuteTickMs = 50;

    // What the panel shows.
    struct TView : TSidePlayer::TView {
        // JingleMuteTimer: running, and its tag (1 loud or fading in, 0 muted or fading out).
        bool muteTimerRunning = false;
        int muteTag = 1;
    };

    explicit TJinglePlayer(TSinglePlayer& player);
    ~TJinglePlayer() override;

    const TView& View() const { return view_; }
    // Whether this title is the one that plays now (its card is drawn marked).
    bool Plays(const TPlayerTitle* title) const;

    // Stops, loads and starts the title; none does nothing.
    void PlayJingle(TPlayerTitle* title);
    void Mute();  // JpMute
    void Loud();  // JpLoud
    // One step of the soft mute or fade-in.
    void MuteTimerTick();
    // The core's poller: a step every kMuteTickMs while the soft mute runs.
    void Tick(int64_t nowMs);

    // The step of a soft mute or fade-in: a twentieth of the distance, at least 1.
    static int FadeStep(int distance);

private:
    TView view_;
    int step_ = 1;  // of the running soft mute or fade-in
    int64_t lastTick_ = 0;
};
