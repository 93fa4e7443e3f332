#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Instantiate.h"

namespace {

using physics_test::ContactRecorder;
using physics_test::PhysicsFixture;

const glm::vec3 Away(5, 0, 0);
const glm::vec3 Inside(0, 0, 0);

class Contacts : public PhysicsFixture {
protected:
    // A static trigger at the origin and a kinematic body (moved by its transform) beside it.
    engine::BoxCollider& trigger = Box("trigger", Inside, glm::vec3(1.0f), true);
    engine::BoxCollider& mover = Box("mover", Away);
    engine::Rigidbody& moverBody = Body(mover, true);
    ContactRecorder& atTrigger = Recorder(trigger);
    ContactRecorder& atMover = Recorder(mover);

    void MoveTo(const glm::vec3& position, int steps = 1) {
        mover.transform().position(position);
        Steps(steps);
    }
};

TEST_F(Contacts, ATriggerEnterIsRaisedOncePerTouchOnBothSidesAndAgainAfterSeparation) {
    Steps(2);
    EXPECT_TRUE(atTrigger.entries.empty());

    MoveTo(Inside, 5);  // stays inside for five steps
    ASSERT_EQ(atTrigger.Count("trigger"), 1);
    ASSERT_EQ(atMover.Count("trigger"), 1);
    EXPECT_EQ(atTrigger.entries[0].other, "mover");
    EXPECT_EQ(atTrigger.entries[0].otherBody.Get(), &moverBody);
    EXPECT_EQ(atMover.entries[0].other, "trigger");
    EXPECT_EQ(atMover.Count("collision"), 0);  // a trigger never raises a collision start

    MoveTo({0.5f, 0, 0}, 3);  // still touching, only moved within it
    EXPECT_EQ(atTrigger.Count("trigger"), 1);

    MoveTo(Away, 3);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);  // leaving raises nothing

    MoveTo(Inside);
    EXPECT_EQ(atTrigger.Count("trigger"), 2);
    EXPECT_EQ(atMover.Count("trigger"), 2);
}

TEST_F(Contacts, ATouchIsSeenAtTheFirstStepAfterTheMoveWithoutWaitingAFrame) {
    mover.transform().position(Inside);
    world.Step(0.01);  // not yet a physics step
    EXPECT_EQ(atTrigger.Count("trigger"), 0);
    world.Step(0.01);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);
}

TEST_F(Contacts, ACollisionStartIsRaisedOncePerTouchBetweenSolidColliders) {
    trigger.isTrigger(false);
    Body(trigger, true);  // two kinematic bodies: a kinematic one and a solid static collider make no pair
    MoveTo(Inside, 4);
    EXPECT_EQ(atTrigger.Count("collision"), 1);
    EXPECT_EQ(atMover.Count("collision"), 1);
    EXPECT_EQ(atMover.Count("trigger"), 0);

    MoveTo(Away, 2);
    MoveTo(Inside, 2);
    EXPECT_EQ(atTrigger.Count("collision"), 2);
    EXPECT_EQ(atMover.Count("collision"), 2);
}

TEST_F(Contacts, PairsWithoutARigidBodyReportNothing) {
    moverBody.enabled(false);  // the mover becomes a plain static collider
    MoveTo(Inside, 3);
    trigger.isTrigger(false);
    MoveTo(Away, 2);
    MoveTo(Inside, 3);
    EXPECT_TRUE(atTrigger.entries.empty());
    EXPECT_TRUE(atMover.entries.empty());

    trigger.isTrigger(true);
    moverBody.enabled(true);  // with its body back, the overlap it is in starts a touch
    Steps(1);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);
}

TEST_F(Contacts, AKinematicBodyAndASolidStaticColliderMakeNoPairUntilOneIsATrigger) {
    // Neither can move the other, so the broad phase never makes the pair: a zombie walking on the
    // ground, a vehicle driving along it.
    trigger.isTrigger(false);
    MoveTo(Inside, 3);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 0u);
    EXPECT_TRUE(atTrigger.entries.empty());
    EXPECT_TRUE(atMover.entries.empty());

    trigger.isTrigger(true);  // made a trigger while they overlap: the pair is made and the touch starts
    Steps(1);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 1u);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);
    EXPECT_EQ(atMover.Count("trigger"), 1);

    trigger.isTrigger(false);
    mover.isTrigger(true);  // the kinematic side a trigger (a vehicle on the board): paired again
    Steps(2);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 1u);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);  // the touch went on, it is not a new one

    mover.isTrigger(false);
    Steps(1);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 0u);
    EXPECT_EQ(atTrigger.Count("collision"), 0);
}

TEST_F(Contacts, KinematicBodiesUnderOneBodyNeverTouchButOthersStillTouchThem) {
    // A zombie's body and the kinematic bones of its rig under it: one assembly, no pairs.
    const glm::vec3 zombieAt(-5, 0, 0);
    auto& zombie = Box("zombie", zombieAt, glm::vec3(1.2f));
    Body(zombie, true);
    auto& atZombie = Recorder(zombie);
    auto& bone = Object("bone", zombieAt, &zombie.transform());
    bone.AddComponent<engine::BoxCollider>().size(glm::vec3(0.5f));
    bone.AddComponent<engine::Rigidbody>().isKinematic(true);
    auto& atBone = bone.AddComponent<ContactRecorder>();
    Steps(2);
    EXPECT_EQ(physicsWorld().broadphasePairCount(), 0u);
    EXPECT_TRUE(atZombie.entries.empty());
    EXPECT_TRUE(atBone.entries.empty());

    MoveTo(zombieAt, 2);  // a vehicle into the zombie: it touches the zombie's collider and the bone
    EXPECT_EQ(atZombie.Count("collision"), 1);
    EXPECT_EQ(atBone.Count("collision"), 1);
    EXPECT_EQ(atMover.Count("collision"), 2);
}

TEST_F(Contacts, AKinematicBodyStillTouchesDynamicAndKinematicBodies) {
    trigger.isTrigger(false);
    auto& dynamicBody = Body(trigger, false);
    MoveTo(Inside, 2);
    EXPECT_EQ(atMover.Count("collision"), 1);
    dynamicBody.isKinematic(true);  // a vehicle running into a zombie
    MoveTo(Away, 2);
    trigger.transform().position(Inside);
    MoveTo(Inside, 2);
    EXPECT_EQ(atMover.Count("collision"), 2);
    EXPECT_EQ(atTrigger.Count("collision"), 2);
}

TEST_F(Contacts, DisabledCollidersAndInactiveObjectsTakeNoPart) {
    mover.enabled(false);
    MoveTo(Inside, 3);
    EXPECT_TRUE(atTrigger.entries.empty());
    mover.enabled(true);  // enabled while overlapping: the touch starts now
    Steps(1);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);

    mover.sceneObject().SetActive(false);
    Steps(2);
    mover.sceneObject().SetActive(true);  // back in while still overlapping: a new touch
    Steps(1);
    EXPECT_EQ(atTrigger.Count("trigger"), 2);

    trigger.enabled(false);
    MoveTo(Away, 1);
    MoveTo(Inside, 2);
    EXPECT_EQ(atMover.Count("trigger"), 2);
}

TEST_F(Contacts, AColliderSwitchedOffAndOnBetweenTwoStepsStartsANewTouch) {
    MoveTo(Inside, 2);
    mover.sceneObject().SetActive(false);  // a pooled object put back and taken out at once
    mover.sceneObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(atTrigger.Count("trigger"), 2);
    EXPECT_EQ(atMover.Count("trigger"), 2);
}

TEST_F(Contacts, ManyTouchesStartingInOneStepAreEachReportedOnceInTheOrderTheCollidersWereMade) {
    // More touches at once than the contact bookkeeping starts with room for.
    engine::BoxCollider& field = Box("field", {200, 0, 0}, glm::vec3(100.0f, 1.0f, 100.0f), true);
    ContactRecorder& atField = Recorder(field);
    std::vector<engine::BoxCollider*> boxes;
    constexpr int Side = 35;
    for (int i = 0; i < Side * Side; ++i) {
        const glm::vec3 place(200.0f - Side / 2.0f + static_cast<float>(i % Side), 0.0f, -Side / 2.0f + static_cast<float>(i / Side));
        engine::BoxCollider& box = Box("box" + std::to_string(i), place, glm::vec3(0.5f));
        Body(box, true);
        boxes.push_back(&box);
    }
    Steps(3);
    ASSERT_EQ(atField.Count("trigger"), Side * Side);
    for (int i = 0; i < Side * Side; ++i) ASSERT_EQ(atField.entries[static_cast<std::size_t>(i)].other, "box" + std::to_string(i));

    engine::Transform& seventh = boxes[7]->transform();
    const glm::vec3 place = seventh.position();
    seventh.position({400, 0, 0});
    Steps(1);
    seventh.position(place);
    Steps(2);
    ASSERT_EQ(atField.Count("trigger"), Side * Side + 1);
    EXPECT_EQ(atField.entries.back().other, "box7");
}

TEST_F(Contacts, DisabledBehavioursHearNothingButTheOthersStill) {
    atTrigger.enabled(false);
    MoveTo(Inside, 2);
    EXPECT_TRUE(atTrigger.entries.empty());
    EXPECT_EQ(atMover.Count("trigger"), 1);
}

TEST_F(Contacts, TheBodysObjectHearsTheContactsOfItsChildColliders) {
    // A body on a parent with its collider on a child: both objects hear each contact once.
    auto& root = Object("root", Away);
    auto& rootBody = root.AddComponent<engine::Rigidbody>();
    rootBody.isKinematic(true);
    auto& atRoot = root.AddComponent<ContactRecorder>();
    auto& child = Object("child", Away, &root.transform());
    child.AddComponent<engine::SphereCollider>();
    auto& atChild = child.AddComponent<ContactRecorder>();

    root.transform().position(Inside);
    Steps(3);
    EXPECT_EQ(atRoot.Count("trigger"), 1);
    EXPECT_EQ(atChild.Count("trigger"), 1);
    ASSERT_EQ(atTrigger.Count("trigger"), 1);
    EXPECT_EQ(atTrigger.entries[0].other, "child");
    EXPECT_EQ(atTrigger.entries[0].otherBody.Get(), &rootBody);
}

TEST_F(Contacts, CollidersOfOneBodyNeverTouchEachOther) {
    auto& second = mover.sceneObject().AddComponent<engine::SphereCollider>();
    auto& child = Object("child", Away, &mover.transform());
    child.AddComponent<engine::BoxCollider>();
    auto& atChild = child.AddComponent<ContactRecorder>();
    Steps(3);
    EXPECT_EQ(second.attachedRigidbody(), &moverBody);
    EXPECT_TRUE(atMover.entries.empty());
    EXPECT_TRUE(atChild.entries.empty());
}

TEST_F(Contacts, AHandlerMayDisableTheOtherColliderAndItThenHearsNothing) {
    atTrigger.onContact = [](engine::Collider& other) { other.enabled(false); };
    MoveTo(Inside, 2);
    EXPECT_EQ(atTrigger.Count("trigger"), 1);
    EXPECT_TRUE(atMover.entries.empty());
    EXPECT_FALSE(mover.enabled());
}

class Collisions : public PhysicsFixture {};

TEST_F(Collisions, AFallingBodyHitsTheGroundOnceAndBothSidesSeeTheContact) {
    auto& ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& ball = Sphere("ball", {0, 2, 0}, 0.5f);
    auto& ballBody = Body(ball, false, true);
    auto& atGround = Recorder(ground);
    auto& atBall = Recorder(ball);

    Steps(100);  // falls, lands and comes to rest
    ASSERT_EQ(atBall.Count("collision"), 1);
    ASSERT_EQ(atGround.Count("collision"), 1);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

    const auto& seenByBall = atBall.entries[0];
    EXPECT_EQ(seenByBall.other, "ground");
    EXPECT_EQ(seenByBall.otherBody.Get(), nullptr);
    EXPECT_GT(seenByBall.contactCount, 0);
    EXPECT_NEAR(seenByBall.firstContact.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(seenByBall.firstContact.point.y, 0.0f, 0.05f);
    // Dropped from 1.5 m above the ground: it meets it at about 5.4 m/s, going down.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.4f, 0.5f);

    const auto& seenByGround = atGround.entries[0];
    EXPECT_EQ(seenByGround.other, "ball");
    EXPECT_EQ(seenByGround.otherBody.Get(), &ballBody);
    EXPECT_NEAR(seenByGround.firstContact.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -5.4f, 0.5f);

    ballBody.velocity({0, 6, 0});  // thrown up, it lands again: a second start
    Steps(150);
    EXPECT_EQ(atBall.Count("collision"), 2);
    EXPECT_EQ(atGround.Count("collision"), 2);
}

}  // namespace
