/*
 * Holds one side's view of a contact: the points and velocity are copied in, while the other
 * collider and body sit behind Refs resolved at each access. The scene object and transform are
 * reached through the collider, so they are null when its Ref gives null.
 */
#include "engine/physics/Collision.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collision::Collision(const Collider& other, const Rigidbody* otherBody, const glm::vec3& relativeVelocity,
                     std::span<const ContactPoint> contacts)
    : collider_(other), rigidbody_(otherBody), relativeVelocity_(relativeVelocity) {
    // Clamped first, as the array has four places: of six points the first four are kept.
    contactCount_ = static_cast<int>(std::min<std::size_t>(contacts.size(), MaximumContacts));
    std::copy_n(contacts.begin(), contactCount_, contacts_.begin());
}

Collider* Collision::collider() const { return collider_.Get(); }

Rigidbody* Collision::rigidbody() const { return rigidbody_.Get(); }

SceneObject* Collision::sceneObject() const {
    const Collider* other = collider_.Get();
    return other ? &other->sceneObject() : nullptr;
}

Transform* Collision::transform() const {
    const Collider* other = collider_.Get();
    return other ? &other->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    if (index >= 0 && index < contactCount_) return contacts_[static_cast<std::size_t>(index)];
    // Static, so that the returned reference outlives the call; a real point's reference lasts
    // only as long as this Collision.
    static const ContactPoint none;
    Log::Error("Contact " + std::to_string(index) + " asked of a collision with " + std::to_string(contactCount_) +
                   " contact points",
               collider_.Get());
    return none;
}

}  // namespace engine
