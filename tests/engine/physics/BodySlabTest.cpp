/*
 * Exercises the slab that hands out Bullet rigid bodies from fixed-size chunks, first alone and
 * then through a running simulation. The first test checks slot order, reuse and growth; the
 * second checks that disabling a collider takes its body out of the simulation while its motion is
 * kept for the return.
 */
#include <gtest/gtest.h>

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/physics/BodySlab.h"

namespace {

using engine::BodySlab;

TEST(BodySlab, BodiesTakeTheLowestFreeSlotAndAFullSlabGrowsByAChunk) {
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    BodySlab slab;
    std::vector<btRigidBody*> bodies;
    for (std::size_t i = 0; i < BodySlab::SlotsPerChunk; ++i) bodies.push_back(&slab.Make(shape));
    EXPECT_EQ(slab.capacity(), BodySlab::SlotsPerChunk);
    EXPECT_EQ(slab.inUse(), BodySlab::SlotsPerChunk);
    for (std::size_t i = 1; i < bodies.size(); ++i) EXPECT_LT(bodies[i - 1], bodies[i]) << "packed in order";
    EXPECT_EQ(bodies[0]->getCollisionShape(), &shape);
    EXPECT_EQ(bodies[0]->getInvMass(), 0.0f);

    // Two leave; the next two bodies fill the lower slot first.
    btRigidBody* low = bodies[3];
    btRigidBody* high = bodies[40];
    // The higher slot is freed first, so reuse in order of release would return it first and fail.
    slab.Release(*high);
    slab.Release(*low);
    EXPECT_EQ(slab.inUse(), BodySlab::SlotsPerChunk - 2);
    EXPECT_EQ(&slab.Make(shape), low);
    EXPECT_EQ(&slab.Make(shape), high);

    // Both gaps are filled again, so this body needs a second chunk.
    btRigidBody& beyond = slab.Make(shape);
    EXPECT_EQ(slab.capacity(), 2 * BodySlab::SlotsPerChunk);
    slab.Release(beyond);
    // Slots 3 and 40 were reissued at the same addresses, so the old pointers are valid and each
    // body is released once.
    for (btRigidBody* body : bodies) slab.Release(*body);
    EXPECT_EQ(slab.inUse(), 0u);
}

class BodiesInTheSimulation : public physics_test::PhysicsFixture {};

TEST_F(BodiesInTheSimulation, AColliderThatLeavesAndComesBackHasABodyOnlyWhileIn) {
    Box("floor", glm::vec3(0.0f), glm::vec3(10.0f, 0.2f, 10.0f));
    engine::SphereCollider& ball = Sphere("ball", glm::vec3(0.0f, 2.0f, 0.0f), 0.25f);
    engine::Rigidbody& body = Body(ball, false, true);
    Steps(10);
    int simulated = 0;
    physicsWorld().ForEachSimulatedBody([&](const engine::Collider&, const btRigidBody&, int) { ++simulated; });
    // The floor counts too, although it was given no Rigidbody here.
    EXPECT_EQ(simulated, 2);

    ball.enabled(false);
    simulated = 0;
    physicsWorld().ForEachSimulatedBody([&](const engine::Collider&, const btRigidBody&, int) { ++simulated; });
    EXPECT_EQ(simulated, 1);
    const glm::vec3 falling = body.velocity();
    EXPECT_LT(falling.y, -0.5f);

    // Back in with the motion it left with, and it lands on the floor.
    ball.enabled(true);
    EXPECT_NEAR(body.velocity().y, falling.y, 1e-5f);
    Steps(100);
    // The floor's top is at 0.1, half its 0.2 thickness, and the ball's centre rests one radius
    // above it.
    EXPECT_NEAR(ball.transform().position().y, 0.1f + 0.25f, 0.05f);
}

}  // namespace
