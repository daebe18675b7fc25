/*
 * Keeps the current volume and the normal volume apart: Start picks a target and a step, and each
 * Tick moves the volume one step toward that target until it lands exactly on it, always through
 * SetVolume so the 0..100 clamp holds.
 */
#include "TVolumeRamps.h"

#include <algorithm>
#include <cstdlib>

TVolumeRamps::TVolumeRamps(int volume) : volume_(std::clamp(volume, 0, 100)), normalVolume_(volume_)
{
}

bool TVolumeRamps::SetVolume(int value, bool fromOperator)
{
    volume_ = std::clamp(value, 0, 100);
    // A ramp's own steps, and any value set while the slider is off, change only the volume; the
    // normal volume stays what a Normal ramp returns to.
    if (!fromOperator || !Enabled()) return false;
    ramp_ = TRamp::None;
    running_ = false;
    normalVolume_ = volume_;
    return true;
}

void TVolumeRamps::Start(TRamp ramp, int quiet)
{
    const int target = ramp == TRamp::Mute ? 0 : ramp == TRamp::Silent ? quiet : normalVolume_;
    // A twentieth of the distance, truncated, at least 1: from 70 to 0 the step is 3 (3.5
    // truncated), so 24 ticks, the last one clamped from -2 to 0.
    step_ = int(std::abs(volume_ - target) * 0.05);
    if (step_ == 0) step_ = 1;
    ramp_ = ramp;
    running_ = ramp != TRamp::None;
}

bool TVolumeRamps::Tick(int quiet)
{
    if (!running_) return false;
    int value = 0;
    switch (ramp_) {
        case TRamp::Mute:
            value = volume_ - step_;
            if (value <= 0) {
                value = 0;
                running_ = false;
            }
            break;
        case TRamp::Normal:
            value = volume_ + step_;
            if (value >= normalVolume_) {
                value = normalVolume_;
                running_ = false;
            }
            break;
        case TRamp::Silent:
            if (volume_ > quiet) {
                value = volume_ - step_;
                if (value <= quiet) {
                    value = quiet;
                    running_ = false;
                }
            } else {
                value = volume_ + step_;
                if (value >= quiet) {
                    value = quiet;
                    running_ = false;
                }
            }
            break;
        case TRamp::None:
            running_ = false;
            break;
    }
    // With fromOperator false the call never ends the ramp or moves the normal volume.
    SetVolume(value, false);
    return true;
}
