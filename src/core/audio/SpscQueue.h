#pragma once
// Threads: one producer pushes, one consumer pops; they meet only in the two atomic indices.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

template <typename T, size_t N>
class SpscQueue {
    static_assert((N & (N - 1)) == 0, "capacity must be a power of two");

public:
    // False when full; the item is then lost.
    bool Push(const T& item)
    {
        const size_t w = write_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) >= N) return false;
        items_[w & (N - 1)] = item;
        write_.store(w + 1, std::memory_order_release);
        return true;
    }

    std::optional<T> Pop()
    {
        const size_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return std::nullopt;
        T item = items_[r & (N - 1)];
        read_.store(r + 1, std::memory_order_release);
        return item;
    }

private:
    std::array<T, N> items_{};
    alignas(64) std::atomic<size_t> write_{0};
    alignas(64) std::atomic<size_t> read_{0};
};
