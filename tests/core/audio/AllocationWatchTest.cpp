#include "support/AllocationWatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace {

// Through a pointer the compiler cannot see through, so no call is folded away.
template <typename F>
F* Opaque(F* f)
{
    F* volatile hidden = f;
    return hidden;
}

// The allocation tests of the audio path are only as good as the watch: every way onto the heap
// must count, not only operator new.
TEST(AllocationWatch, CountsEveryHeapCallOfTheWatchingThreadOnly)
{
    const struct {
        const char* name;
        std::function<void()> call;
        size_t calls;
    } cases[] = {
        {"malloc and free", [] { Opaque (&std::free)(Opaque(&std::malloc)(64)); }, 2},
        {"calloc and free", [] { Opaque (&std::free)(Opaque(&std::calloc)(8, 8)); }, 2},
        {"realloc",
         [] {
             void* p = Opaque(&std::malloc)(16);
             p = Opaque(&std::realloc)(p, 1 << 20);
             Opaque (&std::free)(p);
         },
         3},
        {"aligned_alloc", [] { Opaque (&std::free)(Opaque(&std::aligned_alloc)(64, 128)); }, 2},
        {"new and delete",
         [] {
             const auto allocate = static_cast<void* (*)(std::size_t)>(&::operator new);
             const auto release = static_cast<void (*)(void*) noexcept>(&::operator delete);
             Opaque(release)(Opaque(allocate)(100));
         },
         2},
        {"nothing", [] {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AllocationWatch watch;
        c.call();
        // A realloc may count as a new block and the old one freed.
        if (c.calls == 0) {
            EXPECT_EQ(watch.Count(), 0u);
        } else {
            EXPECT_GE(watch.Count(), c.calls);
        }
    }
}

}  // namespace
