/*
 * Writes slider moves to the sound device's volume and reports device changes back; shown_ keeps
 * the last value shown, so FollowUp returns only differences.
 */
#include "TMasterVolume.h"

#include "core/audio/AudioEngine.h"
#include "core/settings/TIniImage.h"

#include <algorithm>

void TMasterVolume::Set(int value, bool busy)
{
    // Recorded even when busy; the next FollowUp then returns the device value.
    shown_ = value;
    if (busy) return;
    audio_.SetVolume(system_.SoundDevice, float(std::clamp(value, 0, 100)) / 100.0f);
}

int TMasterVolume::Value() const
{
    return int(audio_.Volume(system_.SoundDevice) * 100.0f);
}

std::optional<int> TMasterVolume::FollowUp()
{
    const int device = Value();
    if (shown_ == device) return std::nullopt;
    shown_ = device;
    return device;
}
