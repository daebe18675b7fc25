/*
 * Tests a fixed table of sync points shared by two threads. A UI thread sets and removes points,
 * while an audio thread raises those whose positions a played window crosses. Each slot packs
 * position and user id into one lock-free 64-bit word, so a reader sees either the whole old pair
 * or the whole new one. Set returns a handle, or zero when the table is full. Raise records hits,
 * and NextEvent hands them out one at a time.
 */
#include "core/audio/SyncPoints.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

TEST(SyncPoints, PositionAndIdTravelTogetherInOneWord)
{
    static_assert(std::atomic<uint64_t>::is_always_lock_free);
    // Positions reach a full day in seconds and ids cover the signed 16-bit range; the round trip
    // must keep positions within half a microsecond.
    for (double position : {0.0, 0.000001, 197.0, 198.5, 3599.999977, 86400.25}) {
        for (int user : {0, 1, 3, -5, 32767, -32768}) {
            const uint64_t packed = SyncPoints::Pack(position, user);
            EXPECT_NE(packed, 0u) << "a taken slot never reads as free";
            EXPECT_NEAR(SyncPoints::PositionOf(packed), position, 0.5e-6);
            EXPECT_EQ(SyncPoints::UserOf(packed), user);
        }
    }
    EXPECT_EQ(SyncPoints::PositionOf(SyncPoints::Pack(SyncPoints::kEndOfStream, 1)),
              SyncPoints::kEndOfStream);
    // A negative position is clamped to zero when packed.
    EXPECT_EQ(SyncPoints::PositionOf(SyncPoints::Pack(-3, 1)), 0.0);
}

TEST(SyncPoints, RaisesInTheHalfOpenIntervalAndTheEndOnlyAtTheEnd)
{
    SyncPoints syncs;
    ASSERT_NE(syncs.Set(2.0, 1), 0u);
    ASSERT_NE(syncs.Set(SyncPoints::kEndOfStream, 2), 0u);
    syncs.Raise(1.0, 1.999, false);
    syncs.Raise(2.0, 3.0, false);  // 2.0 is not after 2.0
    EXPECT_FALSE(syncs.NextEvent());
    // The window includes its end, so the point at 2.0 fires here.
    syncs.Raise(1.5, 2.0, false);
    const auto hit = syncs.NextEvent();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, 1);
    EXPECT_EQ(hit->position, 2.0);
    // The end-of-stream point fires only when the last argument says the stream ended; earlier
    // windows with false never raised it.
    syncs.Raise(4.0, 5.0, true);
    EXPECT_EQ(syncs.NextEvent()->user, 2);
    EXPECT_FALSE(syncs.NextEvent());
}

TEST(SyncPoints, EightSlotsAndAStaleHandleRemovesNothing)
{
    SyncPoints syncs;
    uint32_t handles[SyncPoints::kSlots];
    for (int i = 0; i < SyncPoints::kSlots; ++i) handles[i] = syncs.Set(i + 1.0, i);
    EXPECT_EQ(syncs.Set(10, 9), 0u) << "no slot is free";
    syncs.Remove(handles[3]);
    const uint32_t reused = syncs.Set(20, 20);
    ASSERT_NE(reused, 0u);
    // A reused slot gets a new handle, so the old handle no longer matches it.
    EXPECT_NE(reused, handles[3]);
    syncs.Remove(handles[3]);  // stale: the slot belongs to the new sync now
    // Zero is what Set returns on failure; removing it must touch no slot.
    syncs.Remove(0);
    // The sync at 20 survived both removals and is still raised.
    syncs.Raise(19, 21, false);
    ASSERT_TRUE(syncs.NextEvent());
}

// The UI thread keeps replacing a slot with (position k, id k) while the audio thread raises
// windows around k: every raised event must carry the id of the position it was raised at.
TEST(SyncPoints, TheAudioThreadNeverSeesAHalfWrittenSlot)
{
    SyncPoints syncs;
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> seen{0};
    std::thread audio([&] {
        for (int round = 0; !done.load(); ++round) {
            const int k = 1 + round % 50;
            syncs.Raise(k - 0.5, k + 0.5, false);
        }
    });
    for (int i = 0; i < 200000; ++i) {
        const int k = 1 + i % 50;
        const uint32_t handle = syncs.Set(k, k);
        // The slot is freed right after it is set, so the audio thread races both writes; a torn
        // read would pair position k with another id.
        syncs.Remove(handle);
        while (const auto event = syncs.NextEvent()) {
            ++seen;
            // Positions are whole numbers k, so floor recovers the k the id must equal.
            if (event->user != int(std::floor(event->position))) ++wrong;
        }
    }
    done = true;
    audio.join();
    // Events raised after the UI loop's last poll are checked too.
    while (const auto event = syncs.NextEvent())
        if (event->user != int(std::floor(event->position))) ++wrong;
    EXPECT_EQ(wrong.load(), 0) << "of " << seen.load() << " events";
}

}  // namespace
