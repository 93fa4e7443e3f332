#pragma once

namespace render {

// What the last frame drew, for the frame overlay and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int shadows = 0;
    int particles = 0;
    int worldTexts = 0;
    int uiElements = 0;
    int glyphs = 0;
    int sceneObjects = 0;
    double sceneSeconds = 0.0;  // CPU time spent issuing the frame's drawing
};

}  // namespace render
