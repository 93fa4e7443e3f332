/*
 * Gives the physics tests a scene to build in and a component that writes down contacts. A test
 * makes objects with the helpers, moves them and calls Steps; the callbacks raised on the way
 * append to a recorder's entries, which the test then counts or reads. Layers and simulation
 * bounds are static state shared between tests, so the fixture resets them at both ends.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimulationBounds.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/World.h"

namespace physics_test {

// Records the contact callbacks its object receives.
class ContactRecorder : public engine::Behaviour {
public:
    // The names are copied, so an entry can still be read after a handler has destroyed the other
    // object.
    struct Entry {
        std::string kind;   // "trigger" or "collision"
        std::string other;  // the other collider's object
        // Null when the other collider has no body.
        engine::Ref<engine::Rigidbody> otherBody;
        // This and the two fields below stay at their defaults for a trigger, which reports no
        // contact points.
        glm::vec3 relativeVelocity{0.0f};
        engine::ContactPoint firstContact;
        int contactCount = 0;
    };

    // In order of arrival and never emptied here, so counts add up over a whole test.
    std::vector<Entry> entries;
    // Runs after recording, for tests that act from inside a callback.
    std::function<void(engine::Collider& other)> onContact;

    void OnTriggerEnter(engine::Collider& other) override {
        entries.push_back({"trigger", other.name(), other.attachedRigidbody(), {}, {}, 0});
        if (onContact) onContact(other);
    }
    void OnCollisionStart(const engine::Collision& collision) override {
        entries.push_back({"collision", collision.collider()->name(), collision.rigidbody(), collision.relativeVelocity(),
                           collision.GetContact(0), collision.contactCount()});
        if (onContact) onContact(*collision.collider());
    }

    // Matches the kind exactly: a misspelt one gives 0 rather than an error.
    int Count(const std::string& kind) const {
        int count = 0;
        for (const Entry& entry : entries) count += entry.kind == kind ? 1 : 0;
        return count;
    }
};

// A world with one physics step per frame (frames of 0.02 s) and helpers to build bodies.
class PhysicsFixture : public ::testing::Test {
protected:
    // Runs before the members and constructor of a derived fixture, so rules and objects made
    // there start from the defaults.
    PhysicsFixture() {
        engine::Layers::Reset();
        engine::SimulationBounds::Reset();
    }
    ~PhysicsFixture() override {
        engine::Layers::Reset();
        engine::SimulationBounds::Reset();
    }

    engine::World world;

    engine::SceneObject& Object(const std::string& name, const glm::vec3& position,
                                engine::Transform* parent = nullptr) {
        // The parent is set first and the position is in world space: a spine made at (20, 6, 0)
        // under hips at (20, 5, 0) stands one unit above them.
        engine::SceneObject& object = world.scene().CreateObject(name, parent);
        object.transform().position(position);
        return object;
    }
    engine::BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                             bool trigger = false) {
        engine::SceneObject& object = Object(name, position);
        auto& box = object.AddComponent<engine::BoxCollider>();
        // Full edge lengths, not half: a box of height 1 centred at y = -0.5 has its top at 0.
        box.size(size);
        box.isTrigger(trigger);
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        auto& sphere = Object(name, position).AddComponent<engine::SphereCollider>();
        sphere.radius(radius);
        return sphere;
    }
    // Gravity is off unless asked for, so a dynamic body stays where it was put.
    static engine::Rigidbody& Body(engine::Component& on, bool kinematic, bool gravity = false, float mass = 1.0f) {
        auto& body = on.sceneObject().AddComponent<engine::Rigidbody>();
        body.isKinematic(kinematic);
        body.useGravity(gravity);
        body.mass(mass);
        return body;
    }
    static ContactRecorder& Recorder(engine::Component& on) {
        return on.sceneObject().AddComponent<ContactRecorder>();
    }

    // A frame exactly one fixed step long runs one physics step; a frame of half that length may
    // run none.
    void Steps(int count) { world.StepFrames(count, engine::Clock::FixedStep); }
    engine::PhysicsWorld& physicsWorld() { return engine::PhysicsWorld::Of(world); }
};

}  // namespace physics_test
