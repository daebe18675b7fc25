/*
 * Each slot is one 64-bit word that is 0 while free. Set claims the first free slot and answers a
 * handle made of a 28-bit generation and the slot index plus 1. Remove clears a slot only when the
 * generation still matches, so a stale handle cannot clear a reused slot. Raise reads each slot on
 * the audio thread and pushes hits into events_.
 */
#include "SyncPoints.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint64_t kTaken = uint64_t(1) << 63;
constexpr int kUserShift = 47;
constexpr uint64_t kPositionMask = (uint64_t(1) << kUserShift) - 1;
constexpr uint64_t kAtEnd = kPositionMask;
}  // namespace

uint64_t SyncPoints::Pack(double position, int user)
{
    uint64_t at = kAtEnd;
    if (position != kEndOfStream) {
        const double us = std::round(std::max(position, 0.0) * 1e6);
        // A negative position becomes 0, and large ones stay below the end marker; 1.5 s packs as
        // 1500000.
        at = std::min(uint64_t(us), kAtEnd - 1);
    }
    // kTaken keeps the word nonzero even for user 0 at position 0, since 0 means a free slot.
    return kTaken | (uint64_t(uint16_t(int16_t(user))) << kUserShift) | at;
}

double SyncPoints::PositionOf(uint64_t packed)
{
    const uint64_t at = packed & kPositionMask;
    return at == kAtEnd ? kEndOfStream : double(at) / 1e6;
}

int SyncPoints::UserOf(uint64_t packed)
{
    return int16_t(uint16_t(packed >> kUserShift));
}

uint32_t SyncPoints::Set(double position, int user)
{
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[size_t(i)].load(std::memory_order_relaxed) != 0) continue;
        const uint32_t generation = ++generations_[size_t(i)] & 0x0FFFFFFF;
        slots_[size_t(i)].store(Pack(position, user), std::memory_order_release);
        // Slot i=2 on its first use gives (1<<4)|3 = 19; the low four bits are never 0, so a
        // handle is never 0.
        return (generation << 4) | uint32_t(i + 1);
    }
    return 0;
}

void SyncPoints::Remove(uint32_t handle)
{
    const int i = int(handle & 0xF) - 1;
    if (i < 0 || i >= kSlots) return;
    if ((generations_[size_t(i)] & 0x0FFFFFFF) == (handle >> 4))
        slots_[size_t(i)].store(0, std::memory_order_release);
}

void SyncPoints::Raise(double from, double to, bool ended)
{
    for (const auto& slot : slots_) {
        const uint64_t packed = slot.load(std::memory_order_acquire);
        if (packed == 0) continue;
        const double at = PositionOf(packed);
        // The interval is open at `from`, so a point exactly there was already raised by the
        // previous call.
        const bool hit = at == kEndOfStream ? ended : (from < at && at <= to);
        if (hit) events_.Push({UserOf(packed), to});
    }
}
