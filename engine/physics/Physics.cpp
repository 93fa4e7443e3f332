/*
 * Forwards static queries to the physics of the current world, looked up afresh on each call. The
 * shorter Raycast overloads funnel into the first one, and reads fall back to plain defaults when
 * there is no physics.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/World.h"

namespace engine {

namespace {
// Queries never add the physics to a world: no physics yet means no colliders to find.
PhysicsWorld* CurrentPhysics() {
    World* world = World::CurrentOrNull();
    return world ? PhysicsWorld::Find(*world) : nullptr;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    PhysicsWorld* physics = CurrentPhysics();
    if (!physics) {
        // Cleared so that a reused hit does not keep the result of an earlier ray.
        hit = RaycastHit{};
        return false;
    }
    return physics->Raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    return Raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    RaycastHit ignored;
    return Raycast(ray, maxDistance, layerMask, ignored);
}

int Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask, std::vector<RaycastHit>& hits) {
    PhysicsWorld* physics = CurrentPhysics();
    if (!physics) {
        hits.clear();
        return 0;
    }
    return physics->RaycastAll(ray, maxDistance, layerMask, hits);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = CurrentPhysics()) physics->SyncTransforms();
}

glm::vec3 Physics::gravity() {
    if (PhysicsWorld* physics = CurrentPhysics()) return physics->gravity();
    // The same value a new PhysicsWorld starts with, so the answer does not change when the first
    // collider creates one.
    return {0.0f, -9.81f, 0.0f};
}

void Physics::gravity(const glm::vec3& value) {
    // Unlike the queries, this creates the physics if needed, so gravity set before any collider
    // exists is kept; without a current world the value is dropped.
    if (World* world = World::CurrentOrNull()) PhysicsWorld::Of(*world).gravity(value);
}

}  // namespace engine
