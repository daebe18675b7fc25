/*
 * Measures a title's R128 loudness and true peak with libebur128, while scanning the same decoded
 * frames for its first and last sound. The file also measures a buffer's integrated loudness and
 * derives a gain from a measurement. AnalyseLoudness decodes in chunks, feeds each chunk to the
 * meter and checks for cancellation between chunks.
 */
#include "LoudnessAnalysis.h"

#include "AudioDecoder.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kSoundThreshold = 0.0031622776f;  // -50 dBFS
constexpr int kChunkFrames = 4096;

struct StateDeleter {
    // ebur128_destroy takes the pointer's address and nulls it, hence the local copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

std::optional<TLoudness> AnalyseLoudness(const QString& path, const std::atomic<bool>* cancel)
{
    AudioDecoder decoder;
    if (!decoder.OpenFile(path)) return std::nullopt;
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(2, AudioDecoder::kEngineRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) return std::nullopt;
    std::vector<float> chunk(size_t(kChunkFrames) * 2);
    int64_t frame = 0;
    int64_t firstSound = -1;
    int64_t lastSound = -1;
    for (;;) {
        // Checked before each chunk, so a cancel takes effect within 4096 frames.
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        const int frames = decoder.Read(chunk.data(), kChunkFrames);
        if (frames <= 0) break;
        for (int i = 0; i < frames; ++i) {
            // A frame counts as sound when either channel exceeds -50 dBFS.
            if (std::fabs(chunk[size_t(i) * 2]) > kSoundThreshold ||
                std::fabs(chunk[size_t(i) * 2 + 1]) > kSoundThreshold) {
                if (firstSound < 0) firstSound = frame + i;
                lastSound = frame + i;
            }
        }
        if (ebur128_add_frames_float(state.get(), chunk.data(), size_t(frames)) != EBUR128_SUCCESS)
            return std::nullopt;
        frame += frames;
    }
    if (firstSound < 0) return std::nullopt;
    double lufs = 0;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs))
        return std::nullopt;
    double peak = 0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(state.get(), channel, &channelPeak) != EBUR128_SUCCESS)
            return std::nullopt;
        peak = std::max(peak, channelPeak);
    }
    const double rate = AudioDecoder::kEngineRate;
    // True peak is linear; the 1e-9 floor keeps the log finite, at -180 dB. soundEnd is one past
    // the last sound frame, so at rate R a last sound at frame R-1 ends at 1.0 s.
    return TLoudness{lufs, 20.0 * std::log10(std::max(peak, 1e-9)), double(firstSound) / rate,
                     double(lastSound + 1) / rate};
}

std::optional<double> IntegratedLoudness(const std::vector<float>& interleaved)
{
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(2, AudioDecoder::kEngineRate, EBUR128_MODE_I));
    // Fewer than two samples make no frame; an odd trailing sample is left out by the halving.
    if (!state || interleaved.size() < 2) return std::nullopt;
    if (ebur128_add_frames_float(state.get(), interleaved.data(), interleaved.size() / 2) !=
        EBUR128_SUCCESS)
        return std::nullopt;
    double lufs = 0;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs))
        return std::nullopt;
    return lufs;
}

double LoudnessGainDb(const TLoudness& loudness, double targetLufs, double ceilingDbtp)
{
    const double gain = targetLufs - loudness.lufs;
    // Example: going from -20 to -14 LUFS needs +6 dB, but a -3 dBTP peak under a -1 ceiling
    // allows only 2, so 2 is returned. The result can be negative.
    return std::min(gain, ceilingDbtp - loudness.peakDbtp);
}
