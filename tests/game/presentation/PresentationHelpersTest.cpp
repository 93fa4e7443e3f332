/*
 * Tests three small helpers for what the player sees: Billboard turns a label to face as a camera
 * does, CursorAnim draws a hand and a tap circle at the pointer, and SelfRemovingEffect removes a
 * particle effect after its duration. The tests set up objects in a World, change a camera, a
 * parent or the queued pointer input, and step the world so that the components react. Time
 * advances by 1/60 s per frame, so frame counts stand for durations. The fixtures hold shared
 * objects as pointers into that world.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Cursor.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"
#include "game/presentation/Billboard.h"
#include "game/presentation/CursorAnim.h"
#include "game/presentation/SelfRemovingEffect.h"

namespace {

// Compares directions and ignores length. A dot product within 1e-4 of 1 allows an angle of about
// 0.8 degrees. Neither vector may have zero length, as it could not be normalized.
void ExpectSameDirection(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::dot(glm::normalize(a), glm::normalize(b)), 1.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

class PresentationHelpers : public ::testing::Test {
protected:
    engine::Camera& MakeCamera(const char* name, const glm::vec3& eulerDegrees, bool main) {
        engine::SceneObject& object = world.scene().CreateObject(name);
        // This tag marks the camera that a billboard falls back on when none is set.
        if (main) object.tag("MainCamera");
        object.transform().eulerAngles(eulerDegrees);
        return object.AddComponent<engine::Camera>();
    }

    engine::World world;
};

TEST_F(PresentationHelpers, ABillboardWithoutACameraFacesTheMainOne) {
    engine::Camera& main = MakeCamera("Main", {40, 10, 0}, true);
    engine::SceneObject& label = world.templates().CreateObject("Label");
    label.AddComponent<game::Billboard>();
    engine::SceneObject& copy = engine::Instantiate(label);
    world.Step();
    ExpectSameDirection(copy.transform().forward(), main.transform().forward());
}

TEST_F(PresentationHelpers, ABillboardKeepsAnEditorSetCamera) {
    MakeCamera("Main", {40, 10, 0}, true);
    engine::Camera& side = MakeCamera("Side", {0, 90, 0}, false);
    engine::SceneObject& label = world.templates().CreateObject("Label");
    // Set on the template, so the copy must carry the reference over and keep it although a main
    // camera exists.
    label.AddComponent<game::Billboard>().CameraTransform(&side.transform());
    engine::SceneObject& copy = engine::Instantiate(label);
    EXPECT_EQ(copy.GetComponent<game::Billboard>()->CameraTransform(), &side.transform());
    world.Step();
    ExpectSameDirection(copy.transform().forward(), side.transform().forward());
    side.transform().eulerAngles({0, 180, 0});
    world.Step();
    ExpectSameDirection(copy.transform().forward(), side.transform().forward());
}

TEST_F(PresentationHelpers, ABillboardWithoutAnyCameraKeepsItsRotation) {
    engine::SceneObject& label = world.scene().CreateObject("Label");
    label.transform().eulerAngles({0, 30, 0});
    label.AddComponent<game::Billboard>();
    const glm::quat before = label.transform().rotation();
    world.Step();
    // Compared exactly and not within a tolerance: without a camera the rotation must not be
    // touched at all.
    EXPECT_EQ(label.transform().rotation(), before);
}

// A label on a vehicle under a camera on a rig, as in a level.
class BillboardOnAVehicle : public PresentationHelpers {
public:
    BillboardOnAVehicle() {
        rig = &world.scene().CreateObject("CameraRig").transform();
        rig->eulerAngles({0, 20, 0});
        engine::Camera& main = MakeCamera("Main", {40, 10, 0}, true);
        camera = &main.transform();
        camera->SetParent(rig);
        vehicle = &world.scene().CreateObject("Vehicle").transform();
        vehicle->eulerAngles({0, 70, 0});
        label = &world.scene().CreateObject("Label", vehicle).transform();
        // A tilt that does not match the camera, so the label has to be turned before the first
        // check can pass.
        label->localEulerAngles({50, 0, 0});
        label->sceneObject().AddComponent<game::Billboard>();
    }

    // Public because the lambdas in the table below reach these through a reference to this
    // fixture, which the derived test class could not do with protected members.
    engine::Transform* rig = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* vehicle = nullptr;
    engine::Transform* label = nullptr;
};

TEST_F(BillboardOnAVehicle, TurnsAgainWhenWhatDecidesItsFacingChanges) {
    struct Case {
        const char* change;
        void (*apply)(BillboardOnAVehicle&);
    };
    // Each case changes one thing that the label's facing depends on. The fixture is not reset
    // between them, so a case starts from what the earlier ones left. The vehicle's case also
    // rolls it by 10 degrees, which the label must not take over.
    const Case cases[] = {
        {"the camera turns", [](BillboardOnAVehicle& f) { f.camera->localEulerAngles({30, -40, 0}); }},
        {"the camera's rig turns", [](BillboardOnAVehicle& f) { f.rig->eulerAngles({0, 120, 0}); }},
        {"the vehicle turns", [](BillboardOnAVehicle& f) { f.vehicle->eulerAngles({0, 200, 10}); }},
        {"the label is turned by other code", [](BillboardOnAVehicle& f) { f.label->localEulerAngles({0, 90, 0}); }},
        {"the label is moved to another parent",
         [](BillboardOnAVehicle& f) { f.label->SetParent(f.rig, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.Step();
        ExpectSameDirection(label->forward(), camera->forward());
        c.apply(*this);
        // One step has to be enough to face the camera again after the change.
        world.Step();
        ExpectSameDirection(label->forward(), camera->forward());
        // A level right-hand axis means no roll; the forward check alone would not notice a label
        // turned about its own line of sight.
        EXPECT_NEAR(label->right().y, 0.0f, 1e-4f) << "the label leans sideways";
    }
}

TEST_F(BillboardOnAVehicle, IsLeftAloneWhileNothingTurns) {
    world.Step();
    // The stamp moves on when the transform changes, so an equal stamp after another step shows
    // that the billboard wrote nothing, not even the same rotation again.
    const std::uint64_t turned = label->changeStamp();
    world.Step();
    EXPECT_EQ(label->changeStamp(), turned);
    // A vehicle driving straight on carries the label along without a turn: the label's latest
    // change is the vehicle's move.
    ExpectSameDirection(label->forward(), camera->forward());
    vehicle->position(vehicle->position() + glm::vec3(0, 0, 2));
    world.Step();
    // The label reports its parent's move as its own latest change. Had the billboard written a
    // rotation after that move, the label's stamp would differ from the vehicle's.
    EXPECT_EQ(label->changeStamp(), vehicle->changeStamp());
    ExpectSameDirection(label->forward(), camera->forward());
}

TEST_F(BillboardOnAVehicle, KeepsItsLastFacingWhileTheCameraLooksStraightDown) {
    world.Step();
    const glm::quat facing = label->rotation();
    camera->SetParent(nullptr);
    // At a pitch of 90 degrees the camera's forward is vertical and gives no heading to keep the
    // label upright by, so the label stays as it was. At 60 degrees there is one again and it must
    // follow.
    camera->eulerAngles({90, 0, 0});
    world.Step();
    const glm::quat kept = label->rotation();
    EXPECT_NEAR(glm::dot(kept, facing), 1.0f, 1e-5f);
    camera->eulerAngles({60, 0, 0});
    world.Step();
    ExpectSameDirection(label->forward(), camera->forward());
}

class RecordingCursor : public PresentationHelpers {
protected:
    RecordingCursor() {
        engine::SceneObject& root = world.scene().CreateObject("Cursor");
        hand = &world.scene().CreateObject("Hand").transform();
        circle = &world.scene().CreateObject("Circle").transform();
        pointer = &world.scene().CreateObject("Pointer").transform();
        // Hidden at first, so that seeing them active after a press shows that the cursor turned
        // them on.
        hand->sceneObject().SetActive(false);
        circle->sceneObject().SetActive(false);
        cursor = &root.AddComponent<game::CursorAnim>();
        cursor->_handImageForVideo = hand;
        cursor->_tapCircleForVideo = circle;
        cursor->_pointerForVideo = pointer;
        // The visibility is global and not part of the world, so each test sets its own starting
        // state.
        engine::Cursor::visible(true);
    }

    engine::PointerInput& Pointer() { return engine::PointerInput::Of(world); }

    engine::Transform* hand = nullptr;
    engine::Transform* circle = nullptr;
    engine::Transform* pointer = nullptr;
    game::CursorAnim* cursor = nullptr;
};

TEST_F(RecordingCursor, FollowsThePointerAndHidesTheSystemCursorWhileItRuns) {
    Pointer().QueueMove({300, 400});
    world.Step();
    EXPECT_EQ(pointer->position(), (glm::vec3{300, 400, 0}));
    EXPECT_FALSE(engine::Cursor::visible());
    // Other code may show the system cursor again; the next step must hide it, so hiding once at
    // the start would not be enough.
    engine::Cursor::visible(true);
    world.Step();
    EXPECT_FALSE(engine::Cursor::visible());
    // Disabling the component gives the system cursor back.
    cursor->enabled(false);
    EXPECT_TRUE(engine::Cursor::visible());
}

TEST_F(RecordingCursor, APressPopsTheCircleAndShrinksTheHand) {
    Pointer().QueuePress({10, 10});
    world.Step();
    EXPECT_TRUE(hand->sceneObject().activeSelf());
    EXPECT_TRUE(circle->sceneObject().activeSelf());
    // 12 frames are 0.2 s, enough for the hand to shrink to 0.7 of its size and for the circle to
    // finish its pop and hide.
    world.StepFrames(12);
    EXPECT_NEAR(hand->localScale().x, 0.7f, 1e-4f);
    EXPECT_FALSE(circle->sceneObject().activeSelf());
    Pointer().QueueRelease({10, 10});
    world.StepFrames(12);
    EXPECT_NEAR(hand->localScale().x, 1.0f, 1e-4f);
}

TEST_F(RecordingCursor, PressAndReleaseInOneFrameEndWithTheHandGrowingBack) {
    Pointer().QueuePress({10, 10});
    // Both events are queued before the step, so one frame handles the press and the release, in
    // that order.
    Pointer().QueueRelease({10, 10});
    world.Step();
    // The release completed the shrink at once and holds the tween back to full size.
    EXPECT_GE(hand->localScale().x, 0.7f - 1e-4f);
    EXPECT_LT(hand->localScale().x, 1.0f);
    // Asserted first, because completing the tween below only tells something if the growth is
    // still running.
    ASSERT_TRUE(cursor->_tapCircleTween.IsActive());
    cursor->_tapCircleTween.Complete();
    EXPECT_NEAR(hand->localScale().x, 1.0f, 1e-4f);
    // The circle's pop was never held, so it runs on by itself and hides the circle.
    EXPECT_TRUE(circle->sceneObject().activeSelf());
    world.StepFrames(12);
    EXPECT_FALSE(circle->sceneObject().activeSelf());
}

TEST_F(PresentationHelpers, ASpawnedEffectIsGoneHalfASecondAfterItsDuration) {
    engine::SceneObject& effect = world.templates().CreateObject("Sparks");
    effect.AddComponent<engine::ParticleEffect>().duration(1.0f);
    effect.AddComponent<game::SelfRemovingEffect>();
    // The Ref reads as false once its object is destroyed, so it can be checked afterwards where a
    // plain pointer would dangle.
    const engine::Ref<engine::SceneObject> spawned = &engine::Instantiate(effect);
    // Removal is due at 1.0 + 0.5 = 1.5 s, which is frame 90. The checks at frames 87 and 93 leave
    // three frames on either side for rounding.
    world.StepFrames(87);  // 1.45 s
    EXPECT_TRUE(spawned);
    world.StepFrames(6);  // 1.55 s
    EXPECT_FALSE(spawned);
}

TEST_F(PresentationHelpers, AnEffectWithoutParticlesIsReportedAndStays) {
    engine::ScopedLogCapture capture;
    engine::SceneObject& effect = world.templates().CreateObject("Empty");
    effect.AddComponent<game::SelfRemovingEffect>();
    const engine::Ref<engine::SceneObject> spawned = &engine::Instantiate(effect);
    world.StepFrames(120);
    EXPECT_TRUE(spawned);
    // One error after 120 frames: the missing particles are reported once and not again in each
    // frame.
    EXPECT_EQ(capture.Count(engine::LogKind::Error), 1u);
}

}  // namespace
