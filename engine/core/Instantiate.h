/*
 * Free functions that let game code copy, remove and find things without holding a scene. Copies
 * are made in the scene of the current world, while Destroy goes to the scene that the object
 * itself belongs to, so it reaches the right one even when another world is current.
 */
#pragma once

#include "engine/core/Scene.h"
#include "engine/time/World.h"

namespace engine {

// The current world's scene operations, for game code.

inline SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr) {
    return World::Current().scene().Instantiate(original, parent);
}
inline SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent = nullptr) {
    return World::Current().scene().Instantiate(original, position, rotation, parent);
}
// The copy comes back as the same T that was passed, so a caller can go on using its members
// without a lookup.
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    return World::Current().scene().Instantiate(original, parent);
}
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    return World::Current().scene().Instantiate(original, position, rotation, parent);
}

inline void Destroy(SceneObject& object, float delaySeconds = 0.0f) { object.scene().Destroy(object, delaySeconds); }
inline void Destroy(Component& component, float delaySeconds = 0.0f) {
    component.sceneObject().scene().Destroy(component, delaySeconds);
}

// The first component of type T on an active object of the live scene.
template <class T>
T* FindFirst() {
    // Gives null when there is no current world, so callers test one pointer for both cases.
    World* world = World::CurrentOrNull();
    return world ? world->scene().FindFirst<T>() : nullptr;
}

}  // namespace engine
