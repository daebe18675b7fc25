#pragma once
// Threads: the UI sets band gains (atomics); the audio callback filters and picks them up.

#include <array>
#include <atomic>

// Ten peaking biquads (RBJ cookbook) at the band centres, bandwidth 2.5 octaves, on stereo frames.
// A new band gain moves the band from its old response to the new one across the next buffer, as
// a new volume does, so a moved band slider neither clicks nor zips.
class PeakingEqualizer {
public:
    static constexpr int kBands = 10;
    static constexpr std::array<float, kBands> kCentres = {60,   170,  310,   600,   1000,
                                                           3000, 6000, 12000, 14000, 16000};
    static constexpr float kBandwidthOctaves = 2.5f;

    explicit PeakingEqualizer(double sampleRate = 44100);

    // UI thread. Bands outside 0..9 are ignored.
    void SetGain(int band, float dB);
    float Gain(int band) const;

    // ---- audio thread ----
    // Takes the new gains before a buffer of `frames` frames; each ramps across that many frames.
    // While nothing is heard (`audible` false) a new gain applies at once.
    void TakeChanges(int frames, bool audible);
    // Filters `frames` interleaved stereo frames in place.
    void Process(float* samples, int frames);
    // After a seek: forgets the filters' memory of the old place.
    void Reset();

private:
    struct Coefficients {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct Band {
        Coefficients now;
        Coefficients step;  // added per frame while rampLeft > 0
        Coefficients target;
        int rampLeft = 0;
        float dB = 0;  // the gain `target` was designed for
        // Direct form I: the last inputs and outputs per channel. A filter whose coefficients move
        // keeps no inner state that would belong to the old ones, so a ramp makes no transient.
        double x1[2] = {0, 0}, x2[2] = {0, 0};
        double y1[2] = {0, 0}, y2[2] = {0, 0};
    };
    Coefficients Design(int band, float dB) const;
    void Filter(Band& b, float* samples, int from, int to, bool ramping);
    // A flat band with no ringing left: it passes the sound and only remembers its last frames.
    static bool PassesUnchanged(const Band& b);

    double sampleRate_;
    std::array<std::atomic<float>, kBands> gains_{};
    std::array<Band, kBands> bands_{};  // audio thread
};
