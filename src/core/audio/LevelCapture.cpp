/*
 * Keeps the last kFftSize mono samples in an atomic ring written by the audio thread, and turns
 * them into a peak pair and a magnitude spectrum for the UI. Capture writes the samples and packed
 * peaks, then publishes the write position. Fft reads from that position, oldest sample first,
 * windows the samples into the Plan's buffers and runs the transform.
 */
#include "LevelCapture.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {
// FFTW's planner is not thread-safe, and streams are made and freed on more than one thread.
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}
}  // namespace

struct LevelCapture::Plan {
    // FFTW's own allocator, for the alignment its plans expect; the destructor frees both buffers
    // only after the plan is destroyed.
    float* in = fftwf_alloc_real(kFftSize);
    fftwf_complex* spectrum = fftwf_alloc_complex(kFftSize / 2 + 1);
    fftwf_plan plan = nullptr;
    std::array<float, kFftSize> window{};

    Plan()
    {
        // Symmetric Hann window: 0 at both ends, 1 in the middle.
        for (int i = 0; i < kFftSize; ++i)
            window[size_t(i)] =
                0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(i) / (kFftSize - 1));
        const std::lock_guard lock(PlannerLock());
        plan = fftwf_plan_dft_r2c_1d(kFftSize, in, spectrum, FFTW_ESTIMATE);
    }
    ~Plan()
    {
        {
            const std::lock_guard lock(PlannerLock());
            fftwf_destroy_plan(plan);
        }
        fftwf_free(spectrum);
        fftwf_free(in);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// The plan is made with the stream, so the first frame of a playing deck does not plan.
LevelCapture::LevelCapture() : plan_(std::make_unique<Plan>()) {}
LevelCapture::~LevelCapture() = default;

void LevelCapture::Capture(const float* frames, int count)
{
    float left = 0, right = 0;
    uint32_t at = historyAt_.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        left = std::max(left, std::abs(frames[i * 2]));
        right = std::max(right, std::abs(frames[i * 2 + 1]));
        // Mono as the mean of both channels, overwriting the oldest sample in the ring.
        history_[at].store(0.5f * (frames[i * 2] + frames[i * 2 + 1]), std::memory_order_relaxed);
        at = (at + 1) % kFftSize;
    }
    // Release after the sample stores, so Fft's acquire load sees every sample up to this
    // position.
    historyAt_.store(at, std::memory_order_release);
    const auto scale = [](float peak) {
        // Peaks above 1 clip to 1, so each half stays within 0..32768; 0.5 gives 16384.
        return uint32_t(std::lround(std::min(peak, 1.0f) * 32768));
    };
    level_.store(scale(left) | (scale(right) << 16), std::memory_order_relaxed);
}

std::array<float, LevelCapture::kFftValues> LevelCapture::Fft() const
{
    Plan& p = *plan_;
    const uint32_t at = historyAt_.load(std::memory_order_acquire);
    for (int i = 0; i < kFftSize; ++i)
        p.in[i] = history_[(at + uint32_t(i)) % kFftSize].load(std::memory_order_relaxed) *
                  p.window[size_t(i)];
    fftwf_execute(p.plan);
    std::array<float, kFftValues> out{};
    for (int k = 0; k < kFftValues; ++k)
        out[size_t(k)] = std::hypot(p.spectrum[k][0], p.spectrum[k][1]) * (4.0f / kFftSize);
    return out;
}
