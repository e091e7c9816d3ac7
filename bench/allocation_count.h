#pragma once
// Counts the heap allocations a benchmark makes. The benchmark binary replaces the global
// operator new (allocation_count.cpp); it counts only between start() and stop(), so the set-up of
// a benchmark and the benchmark library's own allocations stay out of the figure.

#include <cstdint>

namespace morvena::bench {

// Allocations made by operator new (every form) since the last start().
class AllocationCount {
public:
    static void start();
    static void stop();
    static std::uint64_t count();
};

} // namespace morvena::bench
