/*
 * Feeds LevelCapture interleaved stereo sine waves and reads back both of its outputs. Level packs
 * the two sides' peaks into one integer, and Silence clears it. Fft returns a spectrum whose
 * strongest bin should sit at the tone's frequency. A second call with new samples must allocate
 * nothing, which shows the transform plan from the first call is used again.
 */
#include "support/AllocationWatch.h"

#include "core/audio/LevelCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Left and right carry the same sample, at a rate of 44100 per second.
std::vector<float> Sine(double hz, float amplitude, int frames)
{
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[size_t(i) * 2] = out[size_t(i) * 2 + 1] =
            amplitude * float(std::sin(2 * std::numbers::pi * hz * i / 44100));
    return out;
}

TEST(LevelCapture, PeakLevelPerSideAndSilence)
{
    LevelCapture capture;
    std::vector<float> frames = Sine(1000, 0.5f, 512);
    for (size_t i = 1; i < frames.size(); i += 2) frames[i] *= 0.5f;  // right side quieter
    capture.Capture(frames.data(), 512);
    // Left peak in the low 16 bits, right in the high 16: amplitude 0.5 maps to 0.5 × 32768 =
    // 16384, and the halved right side to 8192.
    EXPECT_NEAR(double(capture.Level() & 0xFFFF), 16384, 20);
    EXPECT_NEAR(double(capture.Level() >> 16), 8192, 20);
    capture.Silence();
    EXPECT_EQ(capture.Level(), 0u);
}

TEST(LevelCapture, SpectrumPeaksAtTheToneAndThePlanIsMadeOnce)
{
    LevelCapture capture;
    const std::vector<float> a = Sine(1000, 1.0f, 2048);
    capture.Capture(a.data(), 2048);
    const auto first = capture.Fft();
    const auto peak = std::max_element(first.begin(), first.end()) - first.begin();
    // Each bin spans 44100 / 1024 ≈ 43 Hz, so 1000 Hz should fall near bin 23, within one bin.
    EXPECT_NEAR(double(peak) * 44100 / 1024, 1000, 44100.0 / 1024);
    EXPECT_NEAR(first[size_t(peak)], 1.0, 0.2) << "a full-scale sine reads about 1";

    const std::vector<float> b = Sine(4000, 1.0f, 2048);
    capture.Capture(b.data(), 2048);
    // Counts only the allocations made after this point.
    AllocationWatch watch;
    const auto second = capture.Fft();
    EXPECT_EQ(watch.Count(), 0u) << "the plan of the first call is used again";
    const auto moved = std::max_element(second.begin(), second.end()) - second.begin();
    EXPECT_NEAR(double(moved) * 44100 / 1024, 4000, 44100.0 / 1024);
}

}  // namespace
