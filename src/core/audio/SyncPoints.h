#pragma once
// Threads: UI sets/removes, audio thread raises; one 64-bit atomic per slot, events via SPSC.

#include "SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

// Up to eight positions of a stream that raise an event when playback passes them. A slot's
// position and id travel packed in one atomic word, so the audio thread never sees a slot half
// written.
class SyncPoints {
public:
    static constexpr double kEndOfStream = -1;  // position meaning "at the end"
    static constexpr int kSlots = 8;

    // A passed sync point, with the id given to Set and the position it was raised at.
    struct Event {
        int user = 0;
        double position = 0;
    };

    // ---- UI thread ----
    // At a position in seconds (0 or later), or kEndOfStream; `user` is kept as a 16-bit signed
    // number. Answers a handle, 0 when no slot is free.
    uint32_t Set(double position, int user);
    void Remove(uint32_t handle);
    std::optional<Event> NextEvent() { return events_.Pop(); }

    // ---- audio thread ----
    // Raises every sync point in (from, to], and those at the end when `ended`.
    void Raise(double from, double to, bool ended);

    // The packed form of one slot: bit 63 taken, bits 47..62 the id, bits 0..46 the position in
    // microseconds (all ones: the end). Public for the tests.
    static uint64_t Pack(double position, int user);
    static double PositionOf(uint64_t packed);
    static int UserOf(uint64_t packed);

private:
    std::array<std::atomic<uint64_t>, kSlots> slots_{};  // 0 = free
    std::array<uint32_t, kSlots> generations_{};         // UI thread only
    SpscQueue<Event, 64> events_;
};
