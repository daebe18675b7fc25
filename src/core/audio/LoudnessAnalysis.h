#pragma once
// Threads: any one thread per call; a worker runs it beside playback.

#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// A title's loudness (EBU R128 integrated, true peak) and where its sound begins and ends: the
// first and last moment above -50 dBFS.
struct TLoudness {
    double lufs = 0;
    double peakDbtp = 0;
    double soundStart = 0;  // seconds
    double soundEnd = 0;    // seconds

    bool operator==(const TLoudness&) const = default;
};

// Decodes the whole file. None when it holds no readable audio, is silent throughout, or
// `cancel` was set.
std::optional<TLoudness> AnalyseLoudness(const QString& path,
                                         const std::atomic<bool>* cancel = nullptr);

// Integrated loudness (LUFS) of interleaved stereo samples at the engine rate; none when too
// short or silent. For checking what an output carried.
std::optional<double> IntegratedLoudness(const std::vector<float>& interleaved);

// The gain in dB that brings `loudness` to `targetLufs`, lowered so the true peak stays at or
// below `ceilingDbtp`.
double LoudnessGainDb(const TLoudness& loudness, double targetLufs, double ceilingDbtp = -1.0);
