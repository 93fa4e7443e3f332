#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

// A body part broken off a zombie: a free physics body, pooled by its key ("head", "leftArm", ...).
class BodyPart : public engine::Behaviour {
public:
    // Its item type: one of the six body-part keys.
    std::string type;
    engine::Ref<engine::Rigidbody> rb;
    engine::Color defaultColor = engine::Color::White();
    engine::Ref<engine::MeshRenderer> mesh;

    // Places the part where it breaks off, in its normal colour and at rest.
    void SetBodyPart(const glm::vec3& position, const glm::vec3& localScale);

    ENGINE_FIELDS;
};

}  // namespace game
