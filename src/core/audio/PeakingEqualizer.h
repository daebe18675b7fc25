#pragma once
// Threads: the UI sets band gains (atomics); the audio callback filters and picks them up.

#include <array>
#include <atomic>

// Ten peaking biquads (RBJ cookbook) at the band centres, bandwidth 2.5 octaves, on stereo frames.
class PeakingEqualizer {
public:
    static constexpr int kBands = 10;
    static constexpr std::array<float, kBands> kCentres = {60,   170,  310,   600,   1000,
                                                           3000, 6000, 12000, 14000, 16000};
    static constexpr float kBandwidthOctaves = 2.5f;

    explicit PeakingEqualizer(double sampleRate = 44100) : sampleRate_(sampleRate) {}

    // UI thread. Bands outside 0..9 are ignored.
    void SetGain(int band, float dB);
    float Gain(int band) const;

    // Audio thread: filters `frames` interleaved stereo frames in place.
    void Process(float* samples, int frames);
    void Reset();

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1[2] = {0, 0};
        double z2[2] = {0, 0};
    };
    void Design(int band, float dB);

    double sampleRate_;
    std::array<std::atomic<float>, kBands> gains_{};
    std::array<float, kBands> applied_{};   // audio thread
    std::array<Biquad, kBands> filters_{};  // audio thread
};
