#pragma once
// Counts heap allocations of the benchmark process, so a benchmark can report how many its
// measured loop made.
#include <cstddef>

namespace bench_support {
std::size_t AllocationCount();
}  // namespace bench_support
