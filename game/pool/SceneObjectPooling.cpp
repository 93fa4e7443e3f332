/*
 * Applies the name, activity and parent changes that pools make to their objects, and logs two
 * pool errors. It keeps no state and touches no pool list, so the calling pool must update its own
 * lists around these calls.
 */
#include "game/pool/SceneObjectPooling.h"

#include "engine/log/Log.h"

namespace game::Pool {

void SceneObjectPooling::Park(engine::SceneObject& clone, const std::string& templateName,
                              engine::SceneObject* poolParent, bool deactivate) {
    if (clone.name() != templateName) clone.name(templateName);
    if (deactivate) clone.SetActive(false);
    clone.transform().SetParent(TransformOf(poolParent), true);
}

void SceneObjectPooling::HandOut(engine::SceneObject& object, engine::SceneObject* parent) {
    // The parent is set before activation, so an inactive object is already in its new place when
    // it becomes active; TakeBack uses the reverse order.
    object.transform().SetParent(TransformOf(parent), true);
    object.SetActive(true);
}

void SceneObjectPooling::TakeBack(engine::SceneObject& object, engine::SceneObject* poolParent) {
    object.SetActive(false);
    object.transform().SetParent(TransformOf(poolParent), true);
}

void SceneObjectPooling::ReportGone(const std::string& templateName) {
    engine::Log::Error("An idle '" + templateName + "' was destroyed outside its pool; it is dropped from the pool");
}

void SceneObjectPooling::ReportMissingTemplate() {
    engine::Log::Error("A pool cannot make an object: its template is missing or destroyed");
}

}  // namespace game::Pool
