#include "AllocationWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DUOMIX_WATCH_WITH_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUOMIX_WATCH_WITH_HOOKS 1
#endif
#endif

#ifdef DUOMIX_WATCH_WITH_HOOKS
// The sanitizer runtime's own entry (GCC ships no header declaring it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {
// Plain thread-locals of the program itself: reading them allocates nothing, so the counters can
// be touched from inside the allocator.
thread_local bool watching = false;
thread_local size_t counted = 0;

void Count()
{
    if (watching) ++counted;
}

#ifdef DUOMIX_WATCH_WITH_HOOKS
// The sanitizer's allocator serves malloc, realloc (a new block and the old one freed) and
// operator new alike, and calls these for every block it hands out or takes back.
void MallocHook(const volatile void*, size_t)
{
    Count();
}

void FreeHook(const volatile void*)
{
    Count();
}

void InstallHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&MallocHook, &FreeHook);
    (void)installed;
}
#else
void InstallHooks() {}
#endif

// Operator new stays replaced (it was the first thing counted); it allocates with malloc, which
// is what is counted now.
void* Allocate(std::size_t size)
{
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

AllocationWatch::AllocationWatch()
{
    InstallHooks();
    counted = 0;
    watching = true;
}

AllocationWatch::~AllocationWatch()
{
    watching = false;
}

size_t AllocationWatch::Count() const
{
    return counted;
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// The nothrow forms must pair with the replaced delete (std::stable_sort's buffer uses them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

// The aligned forms (C++17), so an over-aligned allocation is counted too.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

#ifndef DUOMIX_WATCH_WITH_HOOKS
// The malloc family in front of the C library's own, which does the work (glibc exports it under
// these names for exactly this).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size)
{
    Count();
    return __libc_realloc(p, size);
}

void free(void* p)
{
    if (p) Count();
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    Count();
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p && size != 0) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
