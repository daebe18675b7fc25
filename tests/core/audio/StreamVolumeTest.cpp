/*
 * Tests a per-stream gain stage using buffers of ones, so each output sample shows the gain
 * applied to it. Set stores a target that Now reports at once. TakeCommands picks up pending
 * commands before each buffer, with a flag saying whether output is being heard. Apply multiplies
 * interleaved stereo samples in place and returns whether silence has been reached.
 */
#include "core/audio/StreamVolume.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFrames = 512;

// A buffer of full-scale frames after the volume: each sample reads the gain applied to it.
std::vector<float> Gains(StreamVolume& volume, bool* silent = nullptr)
{
    std::vector<float> samples(size_t(kFrames) * 2, 1.0f);
    // Passing true marks the output as heard, so a change ramps across the buffer instead of
    // jumping; the second test passes false to see the jump.
    volume.TakeCommands(kFrames, true);
    const bool reached = volume.Apply(samples.data(), kFrames);
    if (silent) *silent = reached;
    return samples;
}

TEST(StreamVolume, AStepRampsLinearlyAcrossTheNextBufferAndHoldsAfter)
{
    StreamVolume volume(44100);
    EXPECT_EQ(Gains(volume)[0], 1.0f);
    volume.Set(0.5f);
    EXPECT_EQ(volume.Now(), 0.5f) << "the set volume reads back at once";
    const std::vector<float> ramp = Gains(volume);
    for (int i = 0; i < kFrames; ++i) {
        // Frame i gets 1 - 0.5*(i+1)/512: frame 0 already sits one step below 1 (about 0.999), and
        // frame 511 lands exactly on 0.5.
        EXPECT_NEAR(ramp[size_t(i) * 2], 1.0 - 0.5 * (i + 1) / kFrames, 1e-6) << i;
        EXPECT_EQ(ramp[size_t(i) * 2 + 1], ramp[size_t(i) * 2]);
    }
    EXPECT_EQ(ramp[size_t(kFrames - 1) * 2], 0.5f) << "the ramp ends on the new volume";
    for (float g : Gains(volume)) EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(volume.Now(), 0.5f);
}

TEST(StreamVolume, WhileNothingIsHeardANewVolumeAppliesAtOnce)
{
    StreamVolume volume(44100);
    volume.Set(0.25f);
    volume.TakeCommands(kFrames, false);
    std::vector<float> samples(size_t(kFrames) * 2, 1.0f);
    volume.Apply(samples.data(), kFrames);
    for (float g : samples) EXPECT_EQ(g, 0.25f);
}

TEST(StreamVolume, ASlideReachesSilenceInItsTimeFromWhereTheVolumeIs)
{
    StreamVolume volume(44100);
    volume.Set(0.5f);
    Gains(volume);
    volume.SlideToSilence(100);  // 4410 frames
    bool silent = false;
    int frames = 0;
    float last = 0.5f;
    // The loop is capped at ten buffers (5120 frames), so a slide that never ends fails instead of
    // hanging.
    while (!silent && frames < 10 * kFrames) {
        const std::vector<float> g = Gains(volume, &silent);
        EXPECT_LE(g[0], last) << "the slide only goes down";
        last = g[size_t(kFrames - 1) * 2];
        frames += kFrames;
    }
    EXPECT_TRUE(silent);
    // The slide must finish within one buffer of 4410 frames, which is about nine buffers of 512.
    EXPECT_NEAR(frames, 4410, kFrames);
    EXPECT_EQ(volume.Now(), 0.0f);
}

TEST(StreamVolume, ALaterVolumeWinsOverAnEarlierSlide)
{
    StreamVolume volume(44100);
    // The slide is queued before the Set, and both are taken by the same TakeCommands, so the
    // later command decides the gain.
    volume.SlideToSilence(10);
    volume.Set(0.75f);
    bool silent = true;
    Gains(volume, &silent);
    EXPECT_FALSE(silent);
    for (float g : Gains(volume)) EXPECT_EQ(g, 0.75f);
}

}  // namespace
