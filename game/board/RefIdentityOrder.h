#pragma once

#include <tuple>

#include "engine/core/Ref.h"

namespace game {

// Orders references by the identity of what they name, for maps keyed by objects or assets. A
// handle never changes for its object, so the order holds even after the object has gone.
struct RefIdentityOrder {
    bool operator()(const engine::RefBase& left, const engine::RefBase& right) const {
        const engine::ObjectHandle a = left.Handle();
        const engine::ObjectHandle b = right.Handle();
        return std::tie(a.slot, a.generation) < std::tie(b.slot, b.generation);
    }
};

}  // namespace game
