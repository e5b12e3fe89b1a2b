#include "journal/app/reading_heap.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void PrepareHeapForReading() {
    // A whole school year is about 100 MiB of runs, blocks and tasks, allocated a few dozen bytes
    // at a time by the reading thread and then handed to the window. Left to itself, malloc
    // gives that thread a heap of its own, which it grows a page at a time: a third of the
    // window's start went to the kernel's page faults. So every thread allocates from the one
    // main heap, which is reserved in one step here and asks the kernel for huge pages, and
    // which is not handed back while the teacher works with it.
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    constexpr std::size_t kHuge = 2 * kMiB;
    constexpr std::size_t kReserve = 30 * kMiB;  // under malloc's largest threshold for mmap
    constexpr std::size_t kPad = 64 * kMiB;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, int(4 * kPad));
    mallopt(M_TOP_PAD, int(kPad));
    // A block this large comes from the heap, not from a mapping of its own, and leaves the
    // heap grown by it and the padding once it is freed.
    if (mallopt(M_MMAP_THRESHOLD, int(kReserve + kMiB)) != 1) return;
    const auto from = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* reserve = std::malloc(kReserve);
    if (reserve == nullptr) return;
    std::free(reserve);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t first = (from + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = to & ~(kHuge - 1);
    // Where the kernel has no huge pages to give, this does nothing.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void PrepareHeapForReading() {}
#endif
