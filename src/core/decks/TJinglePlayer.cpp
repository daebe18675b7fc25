/*
 * Jingle player on top of TSidePlayer, with view_ as the view it shares with the panel. Mute and
 * Loud set the direction in view_.muteTag and compute a step. Tick calls MuteTimerTick every
 * kMuteTickMs while the timer runs. Each tick moves the volume one step until it reaches 0 or the
 * chosen volume.
 */
#include "TJinglePlayer.h"

#include "core/player/TSinglePlayer.h"
#include "core/titles/TPlayerTitle.h"

#include <algorithm>
#include <cstdlib>

TJinglePlayer::TJinglePlayer(TSinglePlayer& player) : TSidePlayer(player, view_) {}

TJinglePlayer::~TJinglePlayer() = default;

int TJinglePlayer::FadeStep(int distance)
{
    // Example: a distance of 60 gives 3, about 20 ticks. A distance of 10 gives 0.5, raised to 1.
    return std::max(1, int(std::abs(distance) * 0.05));
}

bool TJinglePlayer::Plays(const TPlayerTitle* title) const
{
    return title && player_.Title() == title && player_.IsPlaying();
}

void TJinglePlayer::PlayJingle(TPlayerTitle* title)
{
    if (!title || !title->HasValidMarker()) return;
    StartTitle(*title);
}

void TJinglePlayer::Mute()
{
    // Mute acts only from the loud state, and the volume control stays disabled until a fade-in
    // ends.
    if (view_.muteTag != 1) return;
    step_ = FadeStep(100 - view_.volumePosition);
    view_.muteTag = 0;
    view_.muteTimerRunning = true;
    view_.volumeEnabled = false;
    Changed();
}

void TJinglePlayer::Loud()
{
    if (view_.muteTag == 1) return;
    step_ = FadeStep(view_.selectionStart - view_.volumePosition);
    view_.muteTag = 1;
    view_.muteTimerRunning = true;
    Changed();
}

void TJinglePlayer::Tick(int64_t nowMs)
{
    if (!view_.muteTimerRunning) {
        // While idle, lastTick_ follows the clock, so the first step comes kMuteTickMs after the
        // start.
        lastTick_ = nowMs;
        return;
    }
    if (nowMs - lastTick_ < kMuteTickMs) return;
    lastTick_ = nowMs;
    MuteTimerTick();
}

void TJinglePlayer::MuteTimerTick()
{
    if (!view_.muteTimerRunning) return;
    // The volume slider is inverted, so the chosen volume is 100 minus its position.
    const int chosen = 100 - view_.volumePosition;
    int current = EffectiveVolume();
    if (view_.muteTag == 0) {
        current -= step_;
        if (current <= 0) {
            current = 0;
            view_.muteTimerRunning = false;
        }
    } else {
        current += step_;
        // Example: chosen 80, current 78, step 4 gives 82, which is capped at 80. The timer then
        // stops and the volume control is enabled again.
        if (current >= chosen) {
            current = chosen;
            view_.muteTimerRunning = false;
            view_.volumeEnabled = true;
        }
    }
    Apply(current);
    Changed();
}
