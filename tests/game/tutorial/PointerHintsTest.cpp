/*
 * Checks where the three pointer hints place their images, how they animate and how they stop,
 * calling the controller directly without a tutorial. Expected positions of world targets are
 * computed with the fixture's own camera, while click points are already in screen units. Time
 * advances by frames, sixty to the second, so 30 frames reach the top of a pulse and 60 complete
 * it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Camera.h"
#include "engine/time/World.h"
#include "tests/game/tutorial/PointerHintSet.h"

namespace {

using game::PointAnimations;

// The world comes before the hints that are built in it.
struct HintWorld {
    engine::World world;
};

// Bases are constructed in the order listed, so HintWorld has to stay ahead of PointerHintSet,
// whose constructor receives world.scene().
class PointerHints : public ::testing::Test, protected HintWorld, protected tutorial_test::PointerHintSet {
protected:
    PointerHints() : PointerHintSet(world.scene()) {
        engine::SceneObject& eye = world.scene().CreateObject("Camera");
        eye.tag("MainCamera");
        // Ten units up and ten back, with a pitch of 45 degrees, aims the camera at the origin,
        // around which the targets lie.
        eye.transform().position({0, 10, -10});
        eye.transform().eulerAngles({45, 0, 0});
        camera = &eye.AddComponent<engine::Camera>();
    }

    // The parameter hides the member world inside this function.
    glm::vec3 Screen(const glm::vec3& world) const { return camera->WorldToScreenPoint(world); }

    engine::Camera* camera = nullptr;
};

TEST_F(PointerHints, TheSelectHintPulsesOneHundredPixelsBelowItsTargetAndStopsClean) {
    const glm::vec3 p{1, 0, 2};
    hints->SelectAnim(true, p);
    const glm::vec3 expected = Screen(p) - glm::vec3{0, 100, 0};
    EXPECT_NEAR(glm::distance(selectImage->position(), expected), 0.0f, 1e-3f);
    EXPECT_TRUE(selectImage->sceneObject().activeSelf());
    world.StepFrames(30);  // half a second: the top of the pulse
    EXPECT_NEAR(selectImage->localScale().x, 1.5f, 1e-3f);
    world.StepFrames(30);
    // After 60 frames in total the pulse is back at its starting scale.
    EXPECT_NEAR(selectImage->localScale().x, 1.0f, 1e-3f);
    hints->SelectAnim(false, p);
    EXPECT_FALSE(selectImage->sceneObject().activeSelf());
    EXPECT_FALSE(selectHint->_tween.IsActive());
}

TEST_F(PointerHints, ARunningHintStaysAtItsFirstPlace) {
    hints->SelectAnim(true, {1, 0, 2});
    const glm::vec3 first = selectImage->position();
    // The hint is already running, so the new target is stored in startPos but the image does not
    // jump to it.
    hints->SelectAnim(true, {-3, 0, 5});
    world.StepFrames(5);
    EXPECT_EQ(selectImage->position(), first);
    EXPECT_EQ(selectHint->startPos, (glm::vec3{-3, 0, 5}));
}

TEST_F(PointerHints, ARestartBeginsAtScaleOne) {
    hints->SelectAnim(true, {0, 0, 0});
    world.StepFrames(20);
    // Makes sure the pulse is well under way; otherwise a scale of one after the restart would
    // prove nothing.
    ASSERT_GT(selectImage->localScale().x, 1.2f);
    hints->SelectAnim(false, {0, 0, 0});
    hints->SelectAnim(true, {0, 0, 0});
    EXPECT_EQ(selectImage->localScale(), glm::vec3(1.0f));
    world.StepFrames(30);
    EXPECT_NEAR(selectImage->localScale().x, 1.5f, 1e-3f);
}

TEST_F(PointerHints, TheSwipeHintStartsOverAtItsStartPointEverySecond) {
    const glm::vec3 from{-2, 0, 0};
    const glm::vec3 to{2, 0, 4};
    hints->SwipeAnim(true, from, to);
    EXPECT_NEAR(glm::distance(swipeImage->position(), Screen(from)), 0.0f, 1e-3f);
    // One frame short of the full second, the image has all but reached the end point.
    world.StepFrames(59);
    const float nearEnd = glm::distance(swipeImage->position(), Screen(to));
    EXPECT_LT(nearEnd, 2.0f);
    // That makes 61 frames, one past the point where the swipe starts over.
    world.StepFrames(2);
    // Just past one second: back near the start, moving again.
    EXPECT_LT(glm::distance(swipeImage->position(), Screen(from)), glm::distance(Screen(from), Screen(to)) * 0.1f);
    hints->SwipeAnim(false, from, to);
    EXPECT_FALSE(swipeImage->sceneObject().activeSelf());
    EXPECT_FALSE(swipeHint->_tween.IsActive());
}

TEST_F(PointerHints, TheClickHintTakesItsPointAsAScreenPoint) {
    hints->ClickAnim(true, {540, 300, 0});
    // The point is not projected by the camera; only the offset of 100 is taken off, so 300
    // becomes 200.
    EXPECT_EQ(clickImage->position(), (glm::vec3{540, 200, 0}));
    world.StepFrames(30);
    EXPECT_NEAR(clickImage->localScale().x, 1.5f, 1e-3f);
    hints->ClickAnim(false, {540, 300, 0});
    EXPECT_FALSE(clickImage->sceneObject().activeSelf());
}

TEST_F(PointerHints, TheOffsetBelowTheTargetShrinksWithTheCanvasThatHoldsTheHint) {
    // A canvas at half the reference size scales what it holds by one half.
    engine::Transform& canvas = world.scene().CreateObject("Canvas").transform();
    canvas.localScale({0.5f, 0.5f, 1.0f});
    clickImage->SetParent(&canvas);
    hints->ClickAnim(true, {270, 150, 0});
    // The offset is halved along with the canvas: 100 times 0.5 is 50, and 150 less 50 gives 100.
    EXPECT_NEAR(glm::distance(clickImage->position(), glm::vec3{270, 100, 0}), 0.0f, 1e-3f);
}

TEST_F(PointerHints, AMissingKindIsReportedOnceAndShowsNothing) {
    engine::ScopedLogCapture capture;
    // The hint object still exists, but the controller can no longer find it by its kind.
    hints->_animations.erase(PointAnimations::ClickAnimation);
    hints->ClickAnim(true, {1, 1, 0});
    hints->ClickAnim(false, {1, 1, 0});
    // Both the show and the hide call miss the kind, yet only one error is logged.
    EXPECT_EQ(capture.Count(engine::LogKind::Error), 1u);
    EXPECT_FALSE(clickImage->sceneObject().activeSelf());
}

}  // namespace
