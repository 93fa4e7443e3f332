/*
 * Returns the given colour with its alpha replaced, unclamped; the caller's colour is unchanged.
 */
#pragma once

#include "engine/core/Color.h"

namespace game {

class ColorExtensions {
public:
    static engine::Color Alpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
};

}  // namespace game
