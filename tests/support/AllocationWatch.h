#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a watch is alive: every form of the
// global operator new, which the test binary replaces for this (malloc itself is not counted).
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    size_t Count() const;
};
