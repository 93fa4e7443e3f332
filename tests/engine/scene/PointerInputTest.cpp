/*
 * Checks how queued pointer events become what game code reads in a frame. Presses, moves and
 * releases wait in a queue; a step takes from it what fits one frame, and the watcher's OnUpdate
 * then records the button and position seen through Input. Events that would blur two gestures
 * together stay queued for the next frame. Input reads the pointer of the current world, and a
 * PointerScript spreads whole gestures over frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/Input.h"
#include "engine/scene/PointerInput.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"

namespace {

// What game code saw of the pointer in one frame's OnUpdate.
struct SeenFrame {
    bool down;
    bool held;
    bool up;
    glm::vec3 position;
};

// Reads through Input rather than PointerInput, as game code would, and adds one entry per update,
// so frames[0] belongs to the first step after it was made.
class PointerWatcher : public engine::Behaviour {
public:
    std::vector<SeenFrame> frames;
    void OnUpdate() override {
        frames.push_back({engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                          engine::Input::GetMouseButtonUp(0), engine::Input::mousePosition()});
    }
};

class PointerPath : public ::testing::Test {
protected:
    engine::World world;
    // Of adds the pointer when the world has none, whereas Find only looks.
    engine::PointerInput& pointer = engine::PointerInput::Of(world);
    PointerWatcher& watcher = world.scene().CreateObject("watcher").AddComponent<PointerWatcher>();

    // Needs at least one step first: back() on an empty vector is undefined.
    const SeenFrame& Last() const { return watcher.frames.back(); }
};

TEST_F(PointerPath, APressAndAReleaseQueuedForOneFrameAreBothSeenInIt) {
    world.Step();
    pointer.QueuePress({100, 200});
    pointer.QueueRelease({100, 200});
    world.Step();
    EXPECT_TRUE(Last().down);
    EXPECT_TRUE(Last().up);
    // The release came in the same frame, so held, the state at the frame's end, is false.
    EXPECT_FALSE(Last().held);
    world.Step();
    EXPECT_FALSE(Last().down);
    EXPECT_FALSE(Last().up);
}

TEST_F(PointerPath, PressedAndReleasedAreTrueOnlyInTheirOwnFrames) {
    world.Step();
    pointer.QueuePress({10, 20});
    world.Step();
    EXPECT_TRUE(Last().down);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(Last().position, glm::vec3(10, 20, 0));

    pointer.QueueMove({30, 40});
    world.Step();
    EXPECT_FALSE(Last().down);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(Last().position, glm::vec3(30, 40, 0));

    world.Step();  // nothing queued: the state holds, no edge repeats
    EXPECT_FALSE(Last().down);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(Last().position, glm::vec3(30, 40, 0));

    pointer.QueueRelease({50, 60});
    world.Step();
    EXPECT_TRUE(Last().up);
    EXPECT_FALSE(Last().held);
    EXPECT_EQ(Last().position, glm::vec3(50, 60, 0));
    world.Step();
    EXPECT_FALSE(Last().up);
}

TEST_F(PointerPath, QueuedEventsWaitForTheNextFrame) {
    world.Step();
    pointer.QueuePress({1, 2});
    EXPECT_FALSE(pointer.pressedThisFrame());
    EXPECT_FALSE(pointer.held());
    // Still the starting position, not {1, 2}: without a step nothing has been taken from the
    // queue.
    EXPECT_EQ(pointer.position(), glm::vec2(0, 0));
}

TEST_F(PointerPath, ASecondTapInOneFrameIsDeferredRatherThanLost) {
    world.Step();
    pointer.QueuePress({1, 1});
    pointer.QueueRelease({1, 1});
    pointer.QueuePress({2, 2});
    pointer.QueueRelease({2, 2});
    // Takes the first press and release and stops at the second press, which with its release
    // makes up the following frame.
    world.Step();
    EXPECT_TRUE(Last().down && Last().up);
    EXPECT_EQ(pointer.pressPosition(), glm::vec2(1, 1));
    world.Step();
    EXPECT_TRUE(Last().down && Last().up);
    EXPECT_EQ(pointer.pressPosition(), glm::vec2(2, 2));
    world.Step();
    EXPECT_FALSE(Last().down || Last().up);
}

TEST_F(PointerPath, APressRightAfterAReleaseStartsInTheNextFrame) {
    pointer.QueuePress({1, 1});
    world.Step();
    pointer.QueueRelease({1, 1});
    pointer.QueuePress({5, 5});
    world.Step();
    EXPECT_TRUE(Last().up);
    EXPECT_FALSE(Last().down);  // a release then a press in one frame could not be told apart from a tap
    world.Step();
    EXPECT_TRUE(Last().down);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(Last().position, glm::vec3(5, 5, 0));
}

TEST_F(PointerPath, AReleaseWithoutAPressOnlyMovesThePointer) {
    pointer.QueueRelease({7, 8});
    world.Step();
    // No press is held, so there is nothing to end and no up edge, though the position is still
    // taken over.
    EXPECT_FALSE(Last().up);
    EXPECT_EQ(Last().position, glm::vec3(7, 8, 0));
}

TEST(PointerFacade, AWorldWithoutAPointerHasNothingPressed) {
    engine::World world;
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec3(0));
    EXPECT_EQ(engine::PointerInput::Find(world), nullptr);  // reading input never adds the pointer
}

// Input reads the current world's own pointer, whichever worlds came and went before: a world
// made where an old one lay, or one given a pointer late, never sees another world's pointer.
TEST(PointerFacade, EachWorldReadsItsOwnPointer) {
    // An optional keeps its value in its own storage, so the emplace below builds the new world at
    // the address of the old one; a pointer remembered by world address alone would be mistaken
    // for the new world's.
    std::optional<engine::World> first(std::in_place);
    engine::PointerInput::Of(*first).QueuePress({1, 1});
    first->Step();
    ASSERT_TRUE(engine::Input::GetMouseButton(0));
    {
        engine::World second;  // current while it lasts
        EXPECT_FALSE(engine::Input::GetMouseButton(0));
        EXPECT_EQ(engine::PointerInput::Find(second), nullptr);
        engine::PointerInput& late = engine::PointerInput::Of(second);
        EXPECT_EQ(engine::PointerInput::Find(second), &late);
        late.QueuePress({2, 2});
        second.Step();
        EXPECT_EQ(engine::Input::mousePosition(), glm::vec3(2, 2, 0));
        EXPECT_NE(engine::PointerInput::Find(*first), &late);
    }
    // The second world is gone, so the first is current again, its position untouched by the late
    // pointer.
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec3(1, 1, 0));
    first.reset();
    first.emplace();  // a new world where the first one lay
    EXPECT_EQ(engine::PointerInput::Find(*first), nullptr);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(PointerPath, OnlyThePrimaryButtonIsEverDown) {
    pointer.QueuePress({1, 1});
    world.Step();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(1));
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(1));
}

TEST_F(PointerPath, AScriptedDragPressesMovesInStepsAndReleasesAtTheEnd) {
    auto& script = engine::PointerScript::Of(world);
    script.Drag({0, 0}, {300, 600}, 3);
    // One frame for the press, three for the moves and one for the release.
    EXPECT_EQ(script.framesLeft(), 5);
    world.StepFrames(script.framesLeft());
    EXPECT_TRUE(script.IsDone());
    ASSERT_EQ(watcher.frames.size(), 5u);
    // The three moves each cover a third of the way, 100 across and 200 up; the release repeats
    // the end point, so the last two entries differ only in the button.
    const std::vector<glm::vec3> positions{{0, 0, 0}, {100, 200, 0}, {200, 400, 0}, {300, 600, 0}, {300, 600, 0}};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(watcher.frames[i].position, positions[i]);
        EXPECT_EQ(watcher.frames[i].down, i == 0);
        EXPECT_EQ(watcher.frames[i].up, i == 4);
        EXPECT_EQ(watcher.frames[i].held, i < 4);
    }
}

TEST_F(PointerPath, ScriptedGesturesRunOneAfterAnother) {
    auto& script = engine::PointerScript::Of(world);
    // 1 + 2 + 1 frames: a tap presses and releases in a single frame.
    script.Tap({10, 10}).Wait(2).Tap({20, 20});
    world.StepFrames(script.framesLeft());
    ASSERT_EQ(watcher.frames.size(), 4u);
    EXPECT_TRUE(watcher.frames[0].down && watcher.frames[0].up);
    EXPECT_FALSE(watcher.frames[1].down || watcher.frames[2].down);
    EXPECT_TRUE(watcher.frames[3].down && watcher.frames[3].up);
    EXPECT_EQ(watcher.frames[3].position, glm::vec3(20, 20, 0));
}

}  // namespace
