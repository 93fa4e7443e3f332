#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Animator.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// The switch between an animated model and a rig of free bones. The rig has one collider per rigid
// body, in the same hierarchy order.
class Ragdoll : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> rigRoot;
    engine::Ref<engine::Animator> _animator;
    // Collected before the first frame from the active objects at and below rigRoot.
    std::vector<engine::Ref<engine::Collider>> rigColliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigRigids;

    // The bones fall free and the animator stops.
    void RagdollsOn();
    // The animator takes over again: bones back in their pose, kinematic, colliders off.
    void RagdollsOff();
    // Pushes the bones near `pos` away from it and pulls the far ones towards it, as impulses.
    void MakeForceBones(const glm::vec3& pos, float pow);
    // Between RagdollsOn and RagdollsOff.
    bool IsOn() const { return on_; }

    void OnStart() override;
    ENGINE_FIELDS;

private:
    void GetRagdollsElements();
    void RagdollOff();
    // How many collider and body pairs the rig has; a rig whose counts differ is reported once.
    std::size_t PairCount();

    struct Pose {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Each bone's pose as the rig was collected, so that a fallen rig stands up again when reused.
    std::vector<Pose> poses_;
    bool collected_ = false;
    bool on_ = false;
    bool mismatchReported_ = false;
};

}  // namespace game
