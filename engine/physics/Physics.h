#pragma once

#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"

namespace engine {

class Ray;
struct RaycastHit;

// Physics queries on the current world. A world without any collider has nothing to hit.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the ray within maxDistance whose object's layer is in layerMask;
    // triggers are hit too. Colliders moved since the last physics step are seen where they are.
    static bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask::Everything());
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask layerMask = LayerMask::Everything());
    // Every collider on the ray, nearest first, into hits (cleared first). Returns the count.
    static int RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask, std::vector<RaycastHit>& hits);

    // Brings the simulation up to date with transforms moved by code.
    static void SyncTransforms();

    static glm::vec3 gravity();
    static void gravity(const glm::vec3& value);
};

}  // namespace engine
