#pragma once

namespace engine {

// The layer an object is on (0..31), a field of its own kind so that data can name it ("UI")
// rather than give its number.
struct LayerIndex {
    int value = 0;
    bool operator==(const LayerIndex&) const = default;
};

}  // namespace engine
