/*
 * Edits the collision matrix, one 32-bit mask per layer, and raises its version only when a bit
 * really changes, so repeating a setting does not look like a change.
 */
#include "engine/core/LayerCollisions.h"

namespace engine {

void LayerCollisions::Ignore(int first, int second, bool ignore) {
    if (first < 0 || first >= Layers::Count || second < 0 || second >= Layers::Count) return;
    detail::LayerCollisionState& state = state_;
    const auto a = static_cast<std::size_t>(first);
    const auto b = static_cast<std::size_t>(second);
    const std::uint32_t firstBit = 1u << first;
    const std::uint32_t secondBit = 1u << second;
    // A clear bit means the pair is ignored. Ignore(3, 5) clears bit 5 of masks[3] and bit 3 of
    // masks[5]; both must change together, since Collide reads only the first layer's mask.
    const bool was = (state.masks[a] & secondBit) == 0;
    if (was == ignore) return;
    if (ignore) {
        state.masks[a] &= ~secondBit;
        state.masks[b] &= ~firstBit;
    } else {
        state.masks[a] |= secondBit;
        state.masks[b] |= firstBit;
    }
    ++state.version;
}

std::uint32_t LayerCollisions::MaskOf(int layer) {
    return layer >= 0 && layer < Layers::Count ? state_.masks[static_cast<std::size_t>(layer)] : 0u;
}

void LayerCollisions::Reset() {
    detail::LayerCollisionState& state = state_;
    for (const std::uint32_t mask : state_.masks) {
        if (mask != ~0u) {
            state.masks = detail::AllLayersColliding();
            ++state.version;
            return;
        }
    }
}

}  // namespace engine
