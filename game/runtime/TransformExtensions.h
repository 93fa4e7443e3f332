#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

class TransformExtensions {
public:
    // The direct children, in child order.
    static std::vector<engine::Transform*> GetChildren(const engine::Transform& transform) {
        return transform.children();
    }

    // The first T on a direct child (each child's own components only); the node itself and
    // grandchildren are not searched.
    template <class T>
    static bool GetComponentInFirstDegreeChildren(const engine::Transform& transform, T*& result) {
        for (const engine::Transform* child : transform.children()) {
            if (T* found = child->sceneObject().template GetComponent<T>()) {
                result = found;
                return true;
            }
        }
        result = nullptr;
        return false;
    }
};

}  // namespace game
