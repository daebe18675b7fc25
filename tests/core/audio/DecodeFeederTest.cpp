#include "support/AudioFixtures.h"

#include "core/audio/DecodeFeeder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits up to two seconds for `done`.
template <typename Condition>
bool Eventually(Condition done)
{
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

TEST(DecodeFeeder, SleepsWhileTheRingIsFullUntilTheReaderMakesRoom)
{
    DecodeFeeder feeder;
    ASSERT_TRUE(feeder.OpenFile(AudioFixtures::Path("five.wav")));  // more than the ring holds
    feeder.Start(nullptr);
    const size_t full = DecodeFeeder::kRingFrames - DecodeFeeder::kChunk;
    ASSERT_TRUE(Eventually([&] { return feeder.Readable() > full; }));
    EXPECT_TRUE(feeder.Prepared());
    EXPECT_FALSE(feeder.EndReached());

    // A full ring: the decode thread sleeps instead of waking every millisecond.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(feeder.Wakeups(), 0u);

    // Room for less than a refill wakes nobody.
    std::vector<float> frames(DecodeFeeder::kRingFrames * 2);
    feeder.Read(frames.data(), DecodeFeeder::kChunk * 2);
    feeder.WakeIfRoom();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(feeder.Wakeups(), 0u);

    // Room for a refill wakes it once, and it fills the ring again.
    const size_t before = feeder.Readable();
    feeder.Read(frames.data(), DecodeFeeder::kRefillFrames);
    feeder.WakeIfRoom();
    EXPECT_TRUE(Eventually([&] { return feeder.Readable() > before; }));
    EXPECT_EQ(feeder.Wakeups(), 1u);
}

TEST(DecodeFeeder, AtTheEndOnlyASeekWakesTheDecodeThread)
{
    DecodeFeeder feeder;
    ASSERT_TRUE(feeder.OpenFile(AudioFixtures::Path("short1.wav")));
    feeder.Start(nullptr);
    ASSERT_TRUE(Eventually([&] { return feeder.EndReached(); }));
    std::vector<float> frames(DecodeFeeder::kRingFrames * 2);
    feeder.Read(frames.data(), DecodeFeeder::kRingFrames);
    feeder.WakeIfRoom();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(feeder.Wakeups(), 0u) << "an empty ring at the end is no reason to wake";

    feeder.Seek(0.5);
    const uint32_t gen = feeder.SeekGeneration();
    ASSERT_TRUE(Eventually([&] { return feeder.Answered(gen); }));
    EXPECT_DOUBLE_EQ(feeder.TakeAnswer(), 0.5);
    feeder.Adopted(gen);
    EXPECT_TRUE(Eventually([&] { return feeder.EndReached(); }));
    EXPECT_NEAR(double(feeder.Readable()), 0.5 * 44100, 2);
    EXPECT_GE(feeder.Wakeups(), 1u);
}

}  // namespace
