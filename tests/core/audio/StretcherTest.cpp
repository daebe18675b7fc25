/*
 * Checks that a warmed time and pitch stretcher runs a second of stereo sine input and its final
 * drain without any heap allocation. Each case sets its own tempo, pitch and rate ratio. Input
 * goes in with Put, and output comes out with Receive until it returns zero. At the end, Drain is
 * called until Drained reports true. The total output is compared with the input length divided by
 * SourcePerOutput, and Clear must reset the draining state.
 */
#include "support/AllocationWatch.h"

#include "core/audio/Stretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One parameter set: tempo is a percent change, and rate is a ratio written as a fraction of
// 44100.
struct DrainCase {
    float tempo;
    float pitch;
    double rate;

    friend void PrintTo(const DrainCase& c, std::ostream* os)
    {
        *os << "tempo " << c.tempo << " %, pitch " << c.pitch << ", rate x" << c.rate;
    }
};

class StretcherDrain : public testing::TestWithParam<DrainCase> {};

// The end of a stretched title: the output still owed comes out through Drain, as many frames as
// the input asks for at this tempo and rate, without a single allocation.
TEST_P(StretcherDrain, HandsOutWhatTheInputIsOwedWithoutAllocating)
{
    const DrainCase c = GetParam();
    Stretcher stretch(c.pitch, c.rate);
    stretch.Warm(2 * Stretcher::kSilenceFrames);  // as little as a stream's first stretcher gets
    stretch.SetTempo(c.tempo);
    constexpr int kChunk = Stretcher::kSilenceFrames;
    constexpr int kInput = 44100;
    std::vector<float> chunk(size_t(kChunk) * 2);
    std::vector<float> out(512 * 2);
    int received = 0;
    size_t allocations = 0;
    int drainCalls = 0;
    {
        AllocationWatch watch;
        for (int at = 0; at < kInput; at += kChunk) {
            // The last chunk is shorter whenever 44100 is not a multiple of kSilenceFrames.
            const int n = std::min(kChunk, kInput - at);
            for (int i = 0; i < n; ++i)
                chunk[size_t(i) * 2] = chunk[size_t(i) * 2 + 1] =
                    0.5f * std::sin(2 * std::numbers::pi_v<float> * 1000 * float(at + i) / 44100);
            stretch.Put(chunk.data(), n);
            while (const int got = stretch.Receive(out.data(), 512)) received += got;
        }
        allocations = watch.Count();
    }
    ASSERT_EQ(allocations, 0u) << "warmed: normal use allocates nothing either";
    {
        AllocationWatch watch;
        // Capped at 1000 calls, so a drain that never finishes ends the loop and fails on Drained
        // instead of hanging.
        while (!stretch.Drained() && drainCalls < 1000) {
            received += stretch.Drain(out.data(), 512);
            ++drainCalls;
        }
        allocations = watch.Count();
    }
    EXPECT_TRUE(stretch.Drained());
    EXPECT_EQ(allocations, 0u);
    const double expected = kInput / stretch.SourcePerOutput();
    // The total from Receive and Drain may differ from the ideal count by at most 2 frames.
    EXPECT_NEAR(received, expected, 2) << "drain calls " << drainCalls;
    // After the drain, at most about one and a half source frames may be left unaccounted for.
    EXPECT_NEAR(stretch.PendingSourceFrames(), 0.0, 1.5);
    // A drained stretcher keeps returning zero frames until Clear.
    EXPECT_EQ(stretch.Drain(out.data(), 512), 0) << "nothing more after the drain";
    stretch.Clear();
    EXPECT_FALSE(stretch.Draining());
    EXPECT_FALSE(stretch.Drained());
}

INSTANTIATE_TEST_SUITE_P(Stretcher, StretcherDrain,
                         testing::Values(DrainCase{8, 2, 45000 / 44100.0}, DrainCase{-20, 0, 1},
                                         DrainCase{0, -3, 40000 / 44100.0}, DrainCase{30, 12, 1},
                                         DrainCase{-50, 0, 1}, DrainCase{50, -12, 48000 / 44100.0},
                                         DrainCase{-50, 12, 32000 / 44100.0},
                                         DrainCase{-50, -12, 48000 / 44100.0}));

}  // namespace
