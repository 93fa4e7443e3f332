#pragma once

#include "engine/core/Event.h"

namespace engine {

// The size of the display in pixels. There is one display per process, as on a phone, so the
// size is process-wide: the window sets it when it opens or is resized, tests set it directly.
// Cameras and canvases read it; canvases lay themselves out again when it changes.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int width();
    static int height();
    // Sizes below one pixel (a minimised window) are taken as one pixel, so that aspect ratios
    // and scale factors stay finite.
    static void SetSize(int width, int height);

    // Raised after the size has changed.
    static Event<>& Resized();
};

}  // namespace engine
