#pragma once
// Threads: renders on the calling thread, which is its audio thread meanwhile (see AudioDevice).

#include "AudioDevice.h"

#include <functional>
#include <vector>

class ManualClock;

// Renders on demand on the calling thread and advances a manual clock by the rendered time:
// deterministic playback for tests and offline measurements.
class OfflineDevice final : public AudioDevice {
public:
    static constexpr int kBlockFrames = 512;

    explicit OfflineDevice(ManualClock* clock = nullptr);
    bool Running() const override { return !Failed(); }
    // Renders only when asked, unless a test of the output watch lets it stand for a card that
    // pulls at its own pace (frames that stop coming then mean a hanging output).
    bool RendersOnItsOwn() const override { return Paced; }
    bool Paced = false;
    // A lost card for tests: from now on a render only lets the clock run, nothing is mixed,
    // and the next `refusals` reopens fail.
    void Fail(int refusals = 0);
    bool Reopen() override;

    // Renders `ms` milliseconds in blocks; after each block the clock advances and OnBlock runs.
    void Render(int ms);
    void RenderFrames(int frames);
    // The frames of the last Render, interleaved stereo, when recording is on.
    bool Record = false;
    std::vector<float> Recorded;

    // Every mixed block as it leaves the mixer (interleaved stereo, valid during the call):
    // `sounding` frames from its start carry a playing stream's sound, the rest is silence.
    std::function<void(const float* block, int frames, int sounding)> OnMixed;
    // After each block and the clock's step.
    std::function<void()> OnBlock;

private:
    ManualClock* clock_;
    int refusals_ = 0;
    std::vector<float> block_;
    double clockRemainder_ = 0;
};
