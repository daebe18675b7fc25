#pragma once

#include <cstddef>

// Counts the heap calls made by the calling thread while a watch is alive: malloc, calloc,
// realloc, free and the aligned forms, and so every operator new and delete, which go through
// them. Under AddressSanitizer through its allocator hooks; otherwise the test binary puts its own
// malloc family in front of the C library's.
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    size_t Count() const;
};
