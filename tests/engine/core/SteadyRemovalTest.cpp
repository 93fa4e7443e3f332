// Objects leave play in the middle of a level (a coin that lands, parts going back): the scene's
// lists of objects to remove are made with the scene, so that removing them allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

class Part final : public engine::Behaviour {};

TEST(SteadyRemoval, ObjectsAndComponentsDestroyedInAFrameAllocateNothing) {
    constexpr int Objects = 12;
    engine::World world;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < Objects; ++i) {
        engine::SceneObject& object = world.scene().CreateObject("gone");
        objects.push_back(&object);
        engine::SceneObject& child = world.scene().CreateObject("part");
        child.transform().SetParent(&object.transform());
    }
    std::vector<Part*> behaviours;
    engine::SceneObject& holder = world.scene().CreateObject("holder");
    for (int i = 0; i < Objects; ++i) behaviours.push_back(&holder.AddComponent<Part>());
    world.Step();

    const std::size_t before = testkit::AllocationCount();
    for (int i = 0; i < Objects / 2; ++i) engine::Destroy(*objects[static_cast<std::size_t>(i)]);
    for (int i = 0; i < Objects / 2; ++i) engine::Destroy(*behaviours[static_cast<std::size_t>(i)]);
    engine::Destroy(*objects[Objects / 2], 0.5f);  // later, by the delayed list
    world.Step();
    world.StepFrames(40);
    EXPECT_EQ(testkit::AllocationCount() - before, 0u);
    EXPECT_EQ(world.scene().objects().size(), static_cast<std::size_t>(1 + 2 * (Objects - Objects / 2 - 1)));
}

}  // namespace
