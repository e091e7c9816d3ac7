// The replaced global operator new and delete of the benchmark binary: every form of new goes
// through one counting allocation on malloc, counted while a benchmark has started the count.

#include "allocation_count.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Funnels the replaced forms of operator new into allocate(), the nothrow ones by way of
// allocateNoThrow(), and hands the memory back with free(). Two atomics carry the state: a gate
// that start() opens and stop() closes, and a counter that start() sets to zero. Both belong to
// the whole process, so allocations of other threads are counted too while the gate is open, and a
// second start() discards the figure of the first.
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};

// Counts the request before trying it, so one that fails is in the figure as well. An alignment of
// 0 stands for the default one.
void* allocate(std::size_t size, std::size_t alignment) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the check below would take for exhausted memory.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        // For 40 bytes aligned to 32, (40 + 31) / 32 * 32 gives 64.
        p = std::aligned_alloc(alignment, rounded);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

// The nothrow forms must report failure as null; an exception leaving this noexcept function would
// end the process.
void* allocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

namespace morvena::bench {

void AllocationCount::start() {
    allocations.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
}

void AllocationCount::stop() { counting.store(false, std::memory_order_relaxed); }

// Still readable after stop(), until the next start() clears it.
std::uint64_t AllocationCount::count() { return allocations.load(std::memory_order_relaxed); }

} // namespace morvena::bench

void* operator new(std::size_t size) { return allocate(size, 0); }
void* operator new[](std::size_t size) { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t al) { return allocate(size, static_cast<std::size_t>(al)); }
void* operator new[](std::size_t size, std::align_val_t al) { return allocate(size, static_cast<std::size_t>(al)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocateNoThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocateNoThrow(size, static_cast<std::size_t>(al));
}

// free() takes memory from both malloc and aligned_alloc, so every form of delete can ignore the
// size and alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
