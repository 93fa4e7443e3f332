/*
 * Answers name, tag and world queries by forwarding to the owning object, so they must not be
 * called before the component is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view value) const { return owner_->CompareTag(value); }
World& Component::world() const { return owner_->scene().world(); }

}  // namespace engine
