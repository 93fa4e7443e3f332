#pragma once

#include "engine/core/SceneObject.h"

namespace game::Pool {

// Shortcuts that use a scene object's own name as its item type: a clone carries exactly its
// template's name, so Spawn(template) and Recycle(clone) meet at the same pool.
class TarnPoolExtensions {
public:
    static void Recycle(engine::SceneObject& g);
    static engine::SceneObject* Spawn(const engine::SceneObject& obje, engine::SceneObject* parent = nullptr);
};

}  // namespace game::Pool
