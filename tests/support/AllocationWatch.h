#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a watch is alive (the test binary
// replaces the global operator new for this).
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    size_t Count() const;
};
