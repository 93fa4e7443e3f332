#pragma once

#include <array>
#include <span>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// A contact as one side of it sees it: everything here describes the other side, except the
// contact normals, which point towards the receiving side.
class Collision {
public:
    static constexpr int MaximumContacts = 4;

    Collision(const Collider& other, const Rigidbody* otherBody, const glm::vec3& relativeVelocity,
              std::span<const ContactPoint> contacts);

    Collider* collider() const;
    // The other side's rigid body, or null when it has none.
    Rigidbody* rigidbody() const;
    SceneObject* sceneObject() const;
    Transform* transform() const;

    // The other side's velocity minus this side's, as they met.
    const glm::vec3& relativeVelocity() const { return relativeVelocity_; }

    int contactCount() const { return contactCount_; }
    std::span<const ContactPoint> contacts() const {
        return {contacts_.data(), static_cast<std::size_t>(contactCount_)};
    }
    // A contact by index; an index out of range is logged and gives an empty point.
    const ContactPoint& GetContact(int index) const;

private:
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    glm::vec3 relativeVelocity_;
    std::array<ContactPoint, MaximumContacts> contacts_{};
    int contactCount_ = 0;
};

}  // namespace engine
