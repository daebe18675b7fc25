#pragma once
// Threads: the audio thread writes levels and samples, the UI reads them; via atomics only.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// Level and spectrum of what a stream plays: the peak of the last rendered buffer and a 1024-point
// FFT (mono, Hann window) over the last played samples. The FFT plan is made with the capture, one
// per stream.
class LevelCapture {
public:
    static constexpr int kFftSize = 1024;
    static constexpr int kFftValues = kFftSize / 2;

    LevelCapture();
    ~LevelCapture();
    LevelCapture(const LevelCapture&) = delete;
    LevelCapture& operator=(const LevelCapture&) = delete;

    // ---- audio thread ----
    void Capture(const float* frames, int count);
    void Silence() { level_.store(0, std::memory_order_relaxed); }

    // ---- UI thread ----
    // Peak of the last rendered buffer: low word left, high word right, 0..32768 each.
    uint32_t Level() const { return level_.load(std::memory_order_relaxed); }
    // Bin k is k x 44100 / 1024 Hz; a full-scale sine reads about 1. One caller thread at a time.
    std::array<float, kFftValues> Fft() const;

private:
    struct Plan;

    std::atomic<uint32_t> level_{0};
    std::array<std::atomic<float>, kFftSize> history_{};
    std::atomic<uint32_t> historyAt_{0};
    mutable std::unique_ptr<Plan> plan_;  // UI thread
};
