#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Instantiate.h"
#include "engine/time/World.h"
#include "game/vehicles/Rotation.h"

namespace {

// The wheels of one vehicle, built in code: many of them, one listed twice, one never set and one
// removed from play.
class WheelRotationTest : public ::testing::Test {
protected:
    static constexpr int WheelCount = 19;
    static constexpr int Twice = 3;
    static constexpr int Removed = 10;

    engine::World world;
    engine::SceneObject& car = world.scene().CreateObject("Car");
    game::Rotation& rotation = car.AddComponent<game::Rotation>();
    std::vector<engine::Transform*> wheels;

    WheelRotationTest() {
        rotation._speed = 3.0f;
        for (int i = 0; i < WheelCount; ++i) {
            engine::SceneObject& wheel = world.scene().CreateObject("Wheel");
            wheel.transform().SetParent(&car.transform());
            // Each starts turned its own way, so that a wheel turned with another's rotation shows.
            wheel.transform().localRotation(glm::angleAxis(0.1f * static_cast<float>(i), glm::vec3(0, 1, 0)));
            wheels.push_back(&wheel.transform());
            rotation._wheels.emplace_back(&wheel.transform());
        }
        rotation._wheels.emplace_back(wheels[Twice]);
        rotation._wheels.emplace_back(nullptr);
    }

    int PhysicsSteps() const { return static_cast<int>(world.clock().physicsStepCount); }

    // What `turns` turns of `degrees` about the local x axis make of `start`, one at a time as
    // the wheels are turned, so that the answer is bit for bit the same.
    static glm::quat Turned(glm::quat start, float degrees, int turns) {
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
        for (int i = 0; i < turns; ++i) start = glm::normalize(start * turn);
        return start;
    }
};

TEST_F(WheelRotationTest, EveryListedWheelTurnsOncePerListingEachPhysicsStep) {
    std::vector<glm::quat> starts;
    for (const engine::Transform* wheel : wheels) starts.push_back(wheel->localRotation());
    engine::Destroy(wheels[Removed]->sceneObject());
    world.StepFrames(4);  // removed at the end of the first
    const int forwardSteps = PhysicsSteps();
    ASSERT_GT(forwardSteps, 0);
    const std::vector<glm::quat> afterFirst = [this] {
        std::vector<glm::quat> rotations;
        for (int i = 0; i < WheelCount; ++i) rotations.push_back(i == Removed ? glm::quat() : wheels[i]->localRotation());
        return rotations;
    }();

    rotation._turnRight = false;
    world.StepFrames(9);
    const int backSteps = PhysicsSteps() - forwardSteps;
    ASSERT_GT(backSteps, 0);
    for (int i = 0; i < WheelCount; ++i) {
        if (i == Removed) continue;
        SCOPED_TRACE(i);
        const int listings = i == Twice ? 2 : 1;
        EXPECT_EQ(afterFirst[static_cast<std::size_t>(i)], Turned(starts[static_cast<std::size_t>(i)], 3.0f, forwardSteps * listings));
        EXPECT_EQ(wheels[i]->localRotation(), Turned(afterFirst[static_cast<std::size_t>(i)], -3.0f, backSteps * listings));
    }
}

}  // namespace
