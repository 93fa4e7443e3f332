#include "game/enemies/BodyPart.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"

namespace game {

ENGINE_REGISTER_TYPE(BodyPart);

namespace {
[[maybe_unused]] const bool pooled =
    Pool::PoolCreateController::RegisterPoolClass<BodyPart>(Pool::PoolClasses::BodyPart);
}  // namespace

void BodyPart::SetBodyPart(const glm::vec3& position, const glm::vec3& localScale) {
    transform().position(position);
    transform().localScale(localScale);
    if (engine::MeshRenderer* renderer = mesh.Get()) {
        // A fade from the part's last flight may still be waiting for its delay.
        engine::Tweens::KillAll(*renderer);
        renderer->SetColor(defaultColor);
    }
    // A reused part starts at rest, not with the speed it had when it went back to its pool.
    if (engine::Rigidbody* body = rb.Get(); body && !body->isKinematic()) {
        body->velocity(glm::vec3(0.0f));
        body->angularVelocity(glm::vec3(0.0f));
    }
}

ENGINE_DESCRIBE(BodyPart, self, fields) {
    fields("type", self.type)("rb", self.rb)("defaultColor", self.defaultColor)("mesh", self.mesh);
}

}  // namespace game
