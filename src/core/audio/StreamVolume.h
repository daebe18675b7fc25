#pragma once
// Threads: UI gives commands, the audio thread applies them; via sequence-stamped atomics.

#include <atomic>
#include <cstdint>

// The volume of one stream. A new volume ramps linearly across the next buffer instead of
// jumping; a slide takes the volume from where it is to silence in the given time. Commands take
// effect in the order given.
class StreamVolume {
public:
    explicit StreamVolume(int sampleRate) : sampleRate_(sampleRate) {}

    // ---- UI thread ----
    void Set(float volume);  // 0..1
    void SlideToSilence(int ms);
    // The volume last set, or the one the audio thread reached since.
    float Now() const { return now_.load(std::memory_order_relaxed); }

    // ---- audio thread ----
    // Takes the new commands before a buffer of `frames` frames. While nothing is heard
    // (`audible` false) a new volume applies at once.
    void TakeCommands(int frames, bool audible);
    // Scales `frames` interleaved stereo frames; answers true when a slide reached silence.
    bool Apply(float* samples, int frames);

private:
    const int sampleRate_;
    uint64_t commandSeq_ = 0;  // UI thread
    std::atomic<float> target_{1};
    std::atomic<uint64_t> volumeSeq_{0};
    std::atomic<int> slideMs_{0};
    std::atomic<uint64_t> slideSeq_{0};
    std::atomic<float> now_{1};

    // Audio thread only.
    uint64_t appliedVolumeSeq_ = 0, appliedSlideSeq_ = 0;
    float value_ = 1;
    // A ramp goes from rampStart_ to rampTarget_ in rampFrames_ frames; rampDone_ of them are.
    double rampStart_ = 1;
    float rampTarget_ = 1;
    int rampFrames_ = 0;
    int rampDone_ = 0;
    bool sliding_ = false;
    double slideStep_ = 0;
};
