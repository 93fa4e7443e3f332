#pragma once

#include <filesystem>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/LayerMask.h"

namespace render {

// How the window dresses the scene: what the scene data does not say (light, sky, ground, which
// objects cast a blob shadow). The defaults follow the game's look.
struct RenderSettings {
    // Where sprites' pictures are read from.
    std::filesystem::path assetsFolder;

    // Towards the light: warm, from the upper left, a little from behind the camera.
    glm::vec3 lightDirection{-0.45f, 0.8f, -0.4f};
    glm::vec3 lightColor{0.92f, 0.84f, 0.72f};
    // Cool ambient from the sky, darker from the ground.
    glm::vec3 skyAmbient{0.42f, 0.48f, 0.6f};
    glm::vec3 groundAmbient{0.28f, 0.27f, 0.26f};

    // A vertical gradient around the camera's background colour; off, the background is flat.
    bool skyGradient = true;
    // A wide ground under everything; off, the sky shows below the scene.
    bool ground = true;
    glm::vec4 groundColor{0.42f, 0.56f, 0.34f, 1.0f};
    float groundHeight = -0.06f;

    // Root objects on these layers get a soft dark disc under them.
    engine::LayerMask shadowLayers;
    float shadowRadius = 1.0f;
    // Shadows lie on this height, or at the object's own height when it stands lower.
    float shadowHeight = 0.11f;
    // A dark disc behind labels in the world, for white text to read on any ground.
    bool worldTextPlates = true;
};

}  // namespace render
