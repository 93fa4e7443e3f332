#pragma once

#include <cstddef>

namespace engine_bench {

// Heap allocations made through global operator new since the program started. Benchmarks read it
// before and after the measured work.
std::size_t AllocationCount();

}  // namespace engine_bench
