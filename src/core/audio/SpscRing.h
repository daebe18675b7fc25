#pragma once
// Threads: the decode thread writes, the audio callback reads; they meet in two atomic indices.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Interleaved stereo float frames.
class SpscRing {
public:
    explicit SpscRing(size_t capacityFrames)
    {
        size_t n = 1;
        while (n < capacityFrames) n <<= 1;
        capacity_ = n;
        // Left uninitialised: pages are touched only as the decoder fills them.
        data_ = std::make_unique_for_overwrite<float[]>(n * 2);
    }

    size_t Capacity() const { return capacity_; }
    size_t ReadableFrames() const
    {
        return size_t(write_.load(std::memory_order_acquire) -
                      read_.load(std::memory_order_relaxed));
    }
    size_t WritableFrames() const
    {
        return capacity_ - size_t(write_.load(std::memory_order_relaxed) -
                                  read_.load(std::memory_order_acquire));
    }
    uint64_t WriteIndex() const { return write_.load(std::memory_order_acquire); }
    uint64_t ReadIndex() const { return read_.load(std::memory_order_acquire); }

    // Producer side.
    size_t Write(const float* frames, size_t count)
    {
        count = std::min(count, WritableFrames());
        const uint64_t w = write_.load(std::memory_order_relaxed);
        // In at most two pieces: up to the end of the storage, then from its start.
        const size_t at = size_t(w & (capacity_ - 1));
        const size_t first = std::min(count, capacity_ - at);
        std::memcpy(data_.get() + at * 2, frames, first * kFrameBytes);
        std::memcpy(data_.get(), frames + first * 2, (count - first) * kFrameBytes);
        write_.store(w + count, std::memory_order_release);
        return count;
    }

    // Consumer side.
    size_t Read(float* frames, size_t count)
    {
        count = std::min(count, ReadableFrames());
        const uint64_t r = read_.load(std::memory_order_relaxed);
        const size_t at = size_t(r & (capacity_ - 1));
        const size_t first = std::min(count, capacity_ - at);
        std::memcpy(frames, data_.get() + at * 2, first * kFrameBytes);
        std::memcpy(frames + first * 2, data_.get(), (count - first) * kFrameBytes);
        read_.store(r + count, std::memory_order_release);
        return count;
    }
    // Consumer side: drops everything written before the producer's index `upTo`.
    void DiscardUpTo(uint64_t upTo)
    {
        if (upTo > read_.load(std::memory_order_relaxed))
            read_.store(upTo, std::memory_order_release);
    }

private:
    static constexpr size_t kFrameBytes = 2 * sizeof(float);
    size_t capacity_ = 0;
    std::unique_ptr<float[]> data_;
    alignas(64) std::atomic<uint64_t> write_{0};
    alignas(64) std::atomic<uint64_t> read_{0};
};
