#pragma once

#include <cstddef>

#include "engine/core/AllocationCounter.h"

namespace testkit {

// Heap allocations made through global operator new since the program started. Benchmarks and
// the allocation tests read it before and after the work they measure. Only a program that links
// crushlane_allocation_counter (which replaces the global operator new) counts.
inline std::size_t AllocationCount() { return engine::AllocationCounter::Count(); }

}  // namespace testkit
