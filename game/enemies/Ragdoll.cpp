/*
 * Hands a model's bones back and forth between its animator and the physics engine. The colliders
 * and bodies below rigRoot are collected once, along with each bone's local pose, and are then
 * switched by index in pairs. Switching on stops the animator and frees the bodies; switching off
 * reverses that and restores the saved poses, so the same model can fall repeatedly.
 * MakeForceBones adds the impulses that throw the bones about.
 */
#include "game/enemies/Ragdoll.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

namespace game {

ENGINE_REGISTER_TYPE(Ragdoll);

namespace {
// Below this length a bone counts as being at the push point, because dividing by a length near
// zero would give a useless direction.
constexpr float ShortestPush = 1e-5f;
}  // namespace

void Ragdoll::OnStart() {
    GetRagdollsElements();
    RagdollOff();
}

// Runs once, and the flag is set before the root is tested, so a rig without a root stays empty
// and is not searched again. Collecting only once also keeps the saved poses from being
// overwritten with those of fallen bones.
void Ragdoll::GetRagdollsElements() {
    if (collected_) return;
    collected_ = true;
    rigColliders.clear();
    rigRigids.clear();
    poses_.clear();
    const engine::SceneObject* root = rigRoot.Get();
    if (!root) return;
    std::vector<engine::Collider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
    root->GetComponentsInChildren(colliders);
    root->GetComponentsInChildren(bodies);
    rigColliders.assign(colliders.begin(), colliders.end());
    rigRigids.assign(bodies.begin(), bodies.end());
    // Poses are stored in the order of the bodies, so index i means the same bone in poses_ and
    // rigRigids.
    for (const engine::Rigidbody* body : bodies) {
        poses_.push_back({body->transform().localPosition(), body->transform().localRotation()});
    }
}

std::size_t Ragdoll::PairCount() {
    if (rigColliders.size() != rigRigids.size() && !mismatchReported_) {
        mismatchReported_ = true;
        engine::Log::Error("The ragdoll '" + name() + "' has " + std::to_string(rigColliders.size()) +
                               " colliders but " + std::to_string(rigRigids.size()) +
                               " rigid bodies: its bones are switched in pairs, one collider per body",
                           this);
    }
    // The smaller count keeps both indices in range: 12 colliders and 11 bodies give 11 pairs, and
    // the last collider is left unswitched.
    return std::min(rigColliders.size(), rigRigids.size());
}

// The bones follow the animation as kinematic bodies with their colliders off: this engine has no
// table of layers that may touch, so enabled bones would touch their own zombie's body, its
// neighbours and the vehicles all the time (seven times the frame cost with 2,000 zombies) and
// push flying parts, for no effect on play.
void Ragdoll::RagdollOff() {
    const std::size_t count = PairCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Collider* collider = rigColliders[i].Get()) collider->enabled(false);
        if (engine::Rigidbody* body = rigRigids[i].Get()) body->isKinematic(true);
    }
    on_ = false;
}

void Ragdoll::RagdollsOn() {
    // Collecting here covers a call made before OnStart, and saves the poses while the bones have
    // not yet fallen.
    GetRagdollsElements();
    // The animator stops before the bodies are freed, or it would keep writing poses to bones that
    // physics now moves.
    if (engine::Animator* animator = _animator.Get()) animator->enabled(false);
    const std::size_t count = PairCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Collider* collider = rigColliders[i].Get()) collider->enabled(true);
        if (engine::Rigidbody* body = rigRigids[i].Get()) body->isKinematic(false);
    }
    on_ = true;
}

void Ragdoll::RagdollsOff() {
    GetRagdollsElements();
    if (engine::Animator* animator = _animator.Get()) animator->enabled(true);
    const std::size_t count = PairCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Collider* collider = rigColliders[i].Get()) collider->enabled(false);
        engine::Rigidbody* body = rigRigids[i].Get();
        if (!body) continue;
        // Made kinematic before the pose is written, so that physics no longer drives the bone
        // away from it.
        body->isKinematic(true);
        // Fallen bones stand up again in the pose they were collected in.
        if (i < poses_.size()) {
            body->transform().localPosition(poses_[i].localPosition);
            body->transform().localRotation(poses_[i].localRotation);
        }
    }
    on_ = false;
}

// Works on every collected body, not only on the pairs, and skips those that are gone.
void Ragdoll::MakeForceBones(const glm::vec3& pos, float pow) {
    for (const engine::Ref<engine::Rigidbody>& bone : rigRigids) {
        engine::Rigidbody* body = bone.Get();
        if (!body) continue;
        const glm::vec3 d = body->transform().position() - pos;
        const float length = glm::length(d);
        // A bone exactly at the push point has no direction to go in and receives a zero impulse.
        const glm::vec3 dir = length > ShortestPush ? d / length : glm::vec3(0.0f);
        // The factor falls with distance and changes sign at 1. With pow 8, a bone 0.25 away is
        // pushed off with 6, one at distance 1 gets nothing, and one at distance 3 is pulled in
        // with 16.
        const float k = 1.0f - length;
        body->AddForceAtPosition(dir * pow * k, pos, engine::ForceMode::Impulse);
    }
}

ENGINE_DESCRIBE(Ragdoll, self, fields) { fields("rigRoot", self.rigRoot)("_animator", self._animator); }

}  // namespace game
