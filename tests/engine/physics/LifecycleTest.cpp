/*
 * Checks that the physics world keeps up when objects are destroyed, switched off and on, cloned
 * from a template or given a new parent during play. Most tests start from a ball floating inside
 * a trigger zone, then change one thing, run steps and look at the collider count, the recorded
 * touches or a ray cast. Destroy takes effect at the end of a frame, so a step has to run between
 * it and the checks that expect the object gone.
 */
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace {

using physics_test::ContactRecorder;
using physics_test::PhysicsFixture;

// Ray casts without a mask also hit triggers, so this one meets the zone, whose top is at y = 2.
const engine::Ray DownAtOrigin({0, 10, 0}, {0, -1, 0});

// Members are initialised in the order they are declared, after the base fixture's world. Each
// collider must therefore stand above the body and recorder that are added to its object.
class PhysicsLifecycle : public PhysicsFixture {
protected:
    // A dynamic ball resting in a static trigger, both listening.
    engine::BoxCollider& zone = Box("zone", {0, 0, 0}, glm::vec3(4.0f), true);
    engine::SphereCollider& ball = Sphere("ball", {0, 0, 0});
    // Gravity is off by default in Body, so this dynamic ball stays in the zone however many steps
    // a test runs.
    engine::Rigidbody& ballBody = Body(ball, false);
    ContactRecorder& atZone = Recorder(zone);
    ContactRecorder& atBall = Recorder(ball);
};

TEST_F(PhysicsLifecycle, DestroyingAnObjectWithAColliderDuringPlayTakesItOutSafely) {
    Steps(2);
    ASSERT_EQ(atZone.Count("trigger"), 1);
    ASSERT_EQ(physicsWorld().colliderCount(), 2u);

    engine::Destroy(ball.sceneObject());
    Steps(1);  // removed at the end of this frame, after its OnDisable
    EXPECT_EQ(physicsWorld().colliderCount(), 1u);
    Steps(5);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(DownAtOrigin, hit));
    EXPECT_EQ(hit.collider.Get(), &zone);
    // Taking the ball out adds no entry; the one left is the first touch.
    EXPECT_EQ(atZone.entries.size(), 1u);
}

TEST_F(PhysicsLifecycle, AHandlerMayDestroyEitherSideOfTheContact) {
    // Starts at x = 10, clear of the zone's half width of 2, so it has no part in the first
    // contact.
    auto& second = Sphere("second", {10, 0, 0});
    Body(second, false);
    atZone.onContact = [](engine::Collider& other) { engine::Destroy(other.sceneObject()); };
    atBall.onContact = [](engine::Collider& other) { engine::Destroy(other.sceneObject()); };
    Steps(2);  // the ball and the zone each destroy the other
    second.transform().position({0, 0, 0});
    Steps(3);
    EXPECT_EQ(physicsWorld().colliderCount(), 1u);  // only the second ball is left
    EXPECT_TRUE(engine::Physics::Raycast(DownAtOrigin));
}

TEST_F(PhysicsLifecycle, DestroyingTheBodyAloneLeavesAStaticCollider) {
    Steps(1);
    // Destroys the component, not its object: the collider stays in the world without a body.
    engine::Destroy(ballBody);
    Steps(1);
    EXPECT_EQ(ball.attachedRigidbody(), nullptr);
    // With a body, switching the ball off and on would start a second touch, as the pooled test
    // below shows. The count staying at 1 is what proves the pair is now ignored.
    ball.sceneObject().SetActive(false);
    ball.sceneObject().SetActive(true);  // back into the zone, but two statics report nothing
    Steps(2);
    EXPECT_EQ(atZone.Count("trigger"), 1);
    EXPECT_TRUE(engine::Physics::Raycast(engine::Ray({0, 10, 0.1f}, {0, -1, 0})));
}

TEST_F(PhysicsLifecycle, PooledObjectsComeBackIntoThePhysicsWhenReactivated) {
    Steps(1);
    // Each round leaves the ball out for a whole step, so the count drops to the zone alone and
    // the return is a new touch: 1 + 3 rounds = 4.
    for (int round = 0; round < 3; ++round) {
        ball.sceneObject().SetActive(false);
        Steps(1);
        EXPECT_EQ(physicsWorld().colliderCount(), 1u);
        ball.sceneObject().SetActive(true);
        Steps(1);
        EXPECT_EQ(physicsWorld().colliderCount(), 2u);
    }
    EXPECT_EQ(atZone.Count("trigger"), 4);  // the first touch and each return
}

TEST_F(PhysicsLifecycle, ClonesOfATemplateCarryTheirSettingsAndTakePartWhileTheTemplateDoesNot) {
    // Templates live apart from the running scene: this object can hold a collider and a body
    // without joining the simulation.
    engine::SceneObject& prefab = world.templates().CreateObject("Vehicle");
    auto& shape = prefab.AddComponent<engine::BoxCollider>();
    shape.size({2, 1, 3});
    shape.center({0, 0.5f, 0});
    shape.isTrigger(true);
    auto& prefabBody = prefab.AddComponent<engine::Rigidbody>();
    prefabBody.isKinematic(true);
    prefabBody.mass(3.0f);
    prefabBody.useGravity(false);
    // Nothing stands at z = 20 yet, so the hit further down can come only from the copy.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 10, 20}, {0, -1, 0})));

    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    engine::SceneObject& copy = engine::Instantiate(prefab, glm::vec3(0, 0, 20), glm::quat(1, 0, 0, 0));
    const auto* copiedShape = copy.GetComponent<engine::BoxCollider>();
    const auto* copiedBody = copy.GetComponent<engine::Rigidbody>();
    ASSERT_NE(copiedShape, nullptr);
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(copiedShape->size(), glm::vec3(2, 1, 3));
    EXPECT_EQ(copiedShape->center(), glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(copiedShape->isTrigger());
    EXPECT_TRUE(copiedBody->isKinematic());
    EXPECT_FALSE(copiedBody->useGravity());
    EXPECT_EQ(copiedBody->mass(), 3.0f);
    // The copy's collider must find the copy's own body, not the template's.
    EXPECT_EQ(copiedShape->attachedRigidbody(), copiedBody);

    // No step has run since the clone was made: a ray cast sees it at once.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 10, 20}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider.Get(), copiedShape);
    EXPECT_NEAR(hit.point.y, 1.0f, 2e-3f);  // centre 0.5 plus half the height
}

TEST_F(PhysicsLifecycle, ARigOfBodiesIsCollectedFromItsActiveDescendantsAndFallsTogether) {
    // root -> hips -> spine, each bone with its own body and collider; a disabled-object bone
    // under the spine is not part of the active rig.
    auto& root = Object("rig", {20, 5, 0});
    auto& hips = Object("hips", {20, 5, 0}, &root.transform());
    auto& spine = Object("spine", {20, 6, 0}, &hips.transform());
    auto& spare = Object("spare", {20, 7, 0}, &spine.transform());
    for (engine::SceneObject* bone : {&hips, &spine, &spare}) {
        bone->AddComponent<engine::CapsuleCollider>().height(0.8f);
        bone->AddComponent<engine::Rigidbody>();
    }
    // Switched off after its components are added, so the searches below skip it for being
    // inactive, not for being empty.
    spare.SetActive(false);

    std::vector<engine::Collider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
    root.GetComponentsInChildren(colliders);
    root.GetComponentsInChildren(bodies);
    ASSERT_EQ(colliders.size(), 2u);
    ASSERT_EQ(bodies.size(), 2u);
    // Parents come before their children in the result. The loops below also use one index for
    // both lists, so colliders[i] and bodies[i] must belong to the same bone.
    EXPECT_EQ(&bodies[0]->sceneObject(), &hips);
    EXPECT_EQ(&bodies[1]->sceneObject(), &spine);

    for (std::size_t i = 0; i < bodies.size(); ++i) {  // ragdoll off: held by the animation
        colliders[i]->enabled(true);
        bodies[i]->isKinematic(true);
    }
    Steps(10);
    EXPECT_EQ(spine.transform().position(), glm::vec3(20, 6, 0));

    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->isKinematic(false);  // ragdoll on
    Steps(20);
    // Parents are written first, so the child bone stands where its own body is, not where its
    // parent's move would have carried it.
    const float fallen = 5.0f - hips.transform().position().y;
    // Twenty steps of 0.02 s are 0.4 s, in which free fall covers about 0.8 m.
    EXPECT_GT(fallen, 0.5f);
    // If the spine were also carried by the hips' move, it would have dropped about twice as far
    // as they did.
    EXPECT_NEAR(spine.transform().position().y, 6.0f - fallen, 1e-3f);
    EXPECT_NEAR(glm::length(spine.transform().position() - bodies[1]->worldCenterOfMass()), 0.0f, 1e-3f);
}

TEST_F(PhysicsLifecycle, AColliderMovedUnderABodyMovesWithThatBody) {
    auto& carrier = Object("carrier", {0, 20, 0});
    auto& carrierBody = carrier.AddComponent<engine::Rigidbody>();
    carrierBody.isKinematic(true);
    auto& loose = Box("loose", {0, 20, 0});
    EXPECT_EQ(loose.attachedRigidbody(), nullptr);
    // The box was made at the top level with no body above it; the new parent supplies one.
    loose.transform().SetParent(&carrier.transform());
    Steps(1);
    EXPECT_EQ(loose.attachedRigidbody(), &carrierBody);
}

// Needs no fixture: it builds its own world and runs no steps.
TEST(PhysicsTypes, DataNamesTheCollidersAndTheBody) {
    engine::World world;
    engine::SceneObject& object = world.scene().CreateObject("made from data");
    // The body comes last, so colliders already on the object have to pick it up when it is added.
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"}) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(object.AddComponent(*type).GetType().name, name);
    }
    EXPECT_NE(object.GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
}

}  // namespace
