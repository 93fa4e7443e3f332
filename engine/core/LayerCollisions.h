#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Layers.h"

namespace engine {

namespace detail {

constexpr std::array<std::uint32_t, Layers::Count> AllLayersColliding() {
    std::array<std::uint32_t, Layers::Count> masks{};
    for (std::uint32_t& mask : masks) mask = ~0u;
    return masks;
}

// Constant-initialised, so that it is ready before any other static needs it.
struct LayerCollisionState {
    std::array<std::uint32_t, Layers::Count> masks = AllLayersColliding();
    std::uint64_t version = 0;
};

}  // namespace detail

// Which pairs of layers touch: the project's collision matrix. Every pair collides unless it is
// ignored (the project table's "ignoredLayerCollisions", or code). Physics reads it when it makes
// broad-phase pairs, so two colliders on an ignored pair of layers never touch, push or report
// each other; ray casts keep their own layer masks and are not affected. Changing it takes effect
// at the next physics step or query of every world.
class LayerCollisions {
public:
    static bool Collide(int first, int second) {
        return first >= 0 && first < Layers::Count && second >= 0 && second < Layers::Count &&
               ((state_.masks[static_cast<std::size_t>(first)] >> second) & 1u) != 0;
    }
    // Both ways at once: the matrix is symmetric. Layers out of 0..31 are left alone.
    static void Ignore(int first, int second, bool ignore = true);
    // The layers that `layer` collides with, one bit each.
    static std::uint32_t MaskOf(int layer);
    // Back to every pair colliding.
    static void Reset();
    // Goes up with every change, so that a physics world knows to make its pairs afresh.
    static std::uint64_t version() { return state_.version; }

private:
    // Read on every broad-phase pair test, so kept where an inline read reaches it.
    static constinit inline detail::LayerCollisionState state_{};
};

}  // namespace engine
