#pragma once

#include <optional>

class AudioEngine;
struct SYSTEM_IMAGE;

// The master volume: the gain (0..100) of the decks' sound device, and the follow-up of its
// slider when the device volume was changed outside the program. Window thread only.
class TMasterVolume {
public:
    TMasterVolume(AudioEngine& audio, const SYSTEM_IMAGE& system) : audio_(audio), system_(system)
    {
    }

    // The operator moved the slider to `value`; the device keeps its volume while the program is
    // busy (the slider returns at the next follow-up).
    void Set(int value, bool busy);
    // The device's volume in percent.
    int Value() const;
    // The value the slider must take because the device volume differs from what it shows;
    // none when it shows the device volume.
    std::optional<int> FollowUp();

private:
    AudioEngine& audio_;
    const SYSTEM_IMAGE& system_;
    std::optional<int> shown_;  // what the slider shows; none before the first follow-up
};
