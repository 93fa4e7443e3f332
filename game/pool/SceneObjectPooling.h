#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::Pool {

// The moves every pool of scene objects makes with its objects, shared by the scene-object and
// component pools of both registries.
class SceneObjectPooling {
public:
    // Gives a fresh clone exactly its template's name (a clone's name is its item type), optionally
    // deactivates it, and parks it under the pool parent keeping its world placement.
    static void Park(engine::SceneObject& clone, const std::string& templateName, engine::SceneObject* poolParent,
                     bool deactivate);
    // Parents a taken object to `parent` (none: the scene root), keeping its world placement, and
    // activates it.
    static void HandOut(engine::SceneObject& object, engine::SceneObject* parent);
    // Deactivates a given-back object and parks it under the pool parent, keeping its world placement.
    static void TakeBack(engine::SceneObject& object, engine::SceneObject* poolParent);
    // An idle entry whose object has been destroyed by someone else can never be handed out.
    static bool IsGone(const engine::SceneObject* object) { return !object || object->IsDestroyed(); }
    static void ReportGone(const std::string& templateName);
    static void ReportMissingTemplate();

private:
    static engine::Transform* TransformOf(engine::SceneObject* object) {
        return object ? &object->transform() : nullptr;
    }
};

}  // namespace game::Pool
