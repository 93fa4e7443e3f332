#pragma once

#include <cstdint>

namespace engine {

// Identifies a started routine. It goes stale when the routine ends, and stopping a stale handle
// does nothing.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
