#pragma once

#include <cstddef>

namespace testkit {

// Heap allocations made through global operator new since the program started. Benchmarks and
// the allocation tests read it before and after the work they measure. Only a program that links
// crushlane_allocation_counter (which replaces the global operator new) counts.
std::size_t AllocationCount();

}  // namespace testkit
