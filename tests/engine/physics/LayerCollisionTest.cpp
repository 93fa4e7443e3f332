/*
 * Checks that the layer matrix decides which collider pairs the broad phase makes, and so which
 * contact callbacks arrive. The fixture sets two ignore rules, then Meet drives a kinematic box
 * onto a target and returns both recorders, whose entries are compared with the world's pair
 * count. The matrix is static state that outlives a world, so these tests rely on the base fixture
 * resetting it before and after them. Ray casts are checked separately, because they go by the
 * mask they are given.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/core/LayerCollisions.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace {

using engine::LayerCollisions;
using physics_test::ContactRecorder;
using physics_test::PhysicsFixture;

constexpr int Cars = 1;
constexpr int Walkers = 2;
constexpr int Walls = 3;

// Layers named as a game names them, with cars never touching cars and walkers never touching walls.
class LayerCollision : public PhysicsFixture {
protected:
    // PhysicsFixture's constructor has already reset the layers when this body runs, so the names
    // and rules land on a default matrix; its destructor drops them again.
    LayerCollision() {
        engine::Layers::SetName(Cars, "Cars");
        engine::Layers::SetName(Walkers, "Walkers");
        engine::Layers::SetName(Walls, "Walls");
        LayerCollisions::Ignore(Cars, Cars);
        // One call covers both orders: walls ignore walkers as well.
        LayerCollisions::Ignore(Walkers, Walls);
    }

    // A kinematic box on `layer` driven onto a collider on `otherLayer` standing at the origin (a
    // trigger or a solid one, with or without a body of its own).
    struct Meeting {
        // These point at components the scene owns, so they must not be used once the two objects
        // are destroyed and a step has run.
        ContactRecorder* atMover = nullptr;
        ContactRecorder* atTarget = nullptr;
        engine::BoxCollider* mover = nullptr;
        engine::BoxCollider* target = nullptr;
    };
    // Brings two unit boxes together and leaves judging the result to the caller. The mover starts
    // at x = 5, clear of the target, and ends at x = 0.3, where the half widths 0.5 + 0.5 leave an
    // overlap of 0.7. Layers are set before the first step, so no pair is made under the default
    // layer.
    Meeting Meet(int layer, int otherLayer, bool targetIsTrigger, bool targetHasBody) {
        Meeting meeting;
        meeting.target = &Box("target", glm::vec3(0.0f), glm::vec3(1.0f), targetIsTrigger);
        meeting.target->sceneObject().layer(otherLayer);
        if (targetHasBody) Body(*meeting.target, true);
        meeting.mover = &Box("mover", glm::vec3(5.0f, 0.0f, 0.0f));
        meeting.mover->sceneObject().layer(layer);
        Body(*meeting.mover, true);
        meeting.atMover = &Recorder(*meeting.mover);
        meeting.atTarget = &Recorder(*meeting.target);
        Steps(2);
        meeting.mover->transform().position(glm::vec3(0.3f, 0.0f, 0.0f));
        Steps(2);
        return meeting;
    }
};

TEST_F(LayerCollision, TheMatrixIsSymmetricAndEveryOtherPairCollides) {
    EXPECT_FALSE(LayerCollisions::Collide(Cars, Cars));
    EXPECT_FALSE(LayerCollisions::Collide(Walkers, Walls));
    EXPECT_FALSE(LayerCollisions::Collide(Walls, Walkers));
    EXPECT_TRUE(LayerCollisions::Collide(Cars, Walkers));
    EXPECT_TRUE(LayerCollisions::Collide(Walkers, Walkers));
    EXPECT_TRUE(LayerCollisions::Collide(0, Walls));
    // Walkers is 2, so 1u << 2 is 4 and the mask has every bit set but that one: 0xFFFFFFFB.
    EXPECT_EQ(LayerCollisions::MaskOf(Walls), ~(1u << Walkers));
    // The mask has 32 bits, for layers 0 to 31. The numbers just outside that range, -1 and 32,
    // collide with nothing.
    EXPECT_FALSE(LayerCollisions::Collide(-1, 0));
    EXPECT_FALSE(LayerCollisions::Collide(0, 32));

    // False as the last argument takes an ignore rule back.
    LayerCollisions::Ignore(Cars, Cars, false);
    EXPECT_TRUE(LayerCollisions::Collide(Cars, Cars));
    engine::Layers::Reset();
    EXPECT_TRUE(LayerCollisions::Collide(Walkers, Walls));
}

struct MeetingCase {
    const char* name;
    int layer;
    int otherLayer;
    bool trigger;
    bool targetHasBody;
    bool reported;
};

TEST_F(LayerCollision, ContactsAndTriggersArriveOnlyBetweenLayersThatCollide) {
    // Rows with a solid target give it a body. A kinematic mover and a solid static collider make
    // no pair on any layers, so without the body such a row would say nothing about the matrix.
    const MeetingCase cases[] = {
        {"car into a car's trigger", Cars, Cars, true, true, false},
        {"car into a solid car", Cars, Cars, false, true, false},
        {"walker into a wall trigger", Walkers, Walls, true, false, false},
        {"wall mover into a walker trigger", Walls, Walkers, true, false, false},
        {"car into a walker", Cars, Walkers, false, true, true},
        {"car into a wall trigger", Cars, Walls, true, false, true},
        {"walker into a walker trigger", Walkers, Walkers, true, true, true},
        {"walker into a default trigger", Walkers, 0, true, false, true},
    };
    for (const MeetingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Meeting meeting = Meet(c.layer, c.otherLayer, c.trigger, c.targetHasBody);
        // One number serves both recorders and the pair count, because the two boxes are the only
        // colliders in the world during a row.
        const int expected = c.reported ? 1 : 0;
        EXPECT_EQ(meeting.atMover->entries.size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(meeting.atTarget->entries.size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(physicsWorld().broadphasePairCount(), static_cast<std::size_t>(expected));
        // Both boxes must be gone before the next row, or their pair would be added to its count;
        // the step carries out the removal.
        world.scene().Destroy(meeting.mover->sceneObject());
        world.scene().Destroy(meeting.target->sceneObject());
        Steps(1);
    }
}

TEST_F(LayerCollision, AFallingBodyPassesThroughTheFloorOfALayerItIgnoresAndLandsOnAnother) {
    engine::BoxCollider& wallFloor = Box("wall floor", glm::vec3(0.0f), glm::vec3(4.0f, 0.2f, 4.0f));
    wallFloor.sceneObject().layer(Walls);
    // The ground keeps the default layer, which no rule mentions, so the walker lands on it.
    const engine::BoxCollider& ground = Box("ground", glm::vec3(0.0f, -3.0f, 0.0f), glm::vec3(4.0f, 0.2f, 4.0f));
    engine::SphereCollider& ball = Sphere("ball", glm::vec3(0.0f, 1.0f, 0.0f), 0.25f);
    ball.sceneObject().layer(Walkers);
    Body(ball, false, true);
    ContactRecorder& atBall = Recorder(ball);
    Steps(150);
    ASSERT_EQ(atBall.Count("collision"), 1);
    EXPECT_EQ(atBall.entries[0].other, ground.name());
    // Ground centre -3, plus half its thickness 0.1, plus the ball's radius 0.25: the ball rests
    // at y = -2.65.
    EXPECT_NEAR(ball.transform().position().y, -3.0f + 0.1f + 0.25f, 0.05f);
}

TEST_F(LayerCollision, RayCastsKeepTheirOwnMasksWhateverTheMatrix) {
    engine::BoxCollider& car = Box("car", glm::vec3(0.0f, 0.0f, 5.0f));
    car.sceneObject().layer(Cars);
    Steps(1);
    engine::RaycastHit hit;
    const engine::Ray ray(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100.0f, engine::LayerMask::GetMask({"Cars"})));
    EXPECT_EQ(hit.collider.Get(), &car);
    // Cars and walkers do collide in the matrix, yet this ray misses the car because its mask
    // names walkers alone.
    EXPECT_FALSE(engine::Physics::Raycast(ray, 100.0f, engine::LayerMask::GetMask({"Walkers"})));
}

TEST_F(LayerCollision, ChangingTheMatrixOrALayerInPlayMakesOrDropsThePairAtTheNextStep) {
    const Meeting meeting = Meet(Cars, Cars, true, true);
    ASSERT_EQ(meeting.atMover->entries.size(), 0u);

    // The boxes have overlapped since Meet and nothing moves here: lifting the rule is enough to
    // start the touch.
    LayerCollisions::Ignore(Cars, Cars, false);
    Steps(1);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 1u);
    EXPECT_EQ(meeting.atMover->Count("trigger"), 1);
    EXPECT_EQ(meeting.atTarget->Count("trigger"), 1);
    Steps(3);
    EXPECT_EQ(meeting.atMover->Count("trigger"), 1);  // the touch goes on, no new start

    // The target moves to a layer the mover's ignores: the pair goes, and comes back with a new start.
    meeting.target->sceneObject().layer(Walkers);
    // Cars and walkers collide by default, so the layer change alone would have kept the pair.
    LayerCollisions::Ignore(Cars, Walkers);
    Steps(2);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 0u);
    meeting.target->sceneObject().layer(Walls);
    Steps(2);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 1u);
    EXPECT_EQ(meeting.atMover->Count("trigger"), 2);
}

}  // namespace
