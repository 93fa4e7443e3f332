#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameAllocationCount.h"
#include "engine/core/SceneObject.h"
#include "engine/time/World.h"

namespace play_test {
namespace {

// Allocates one int in each of the frames it is told to.
class Hoarder final : public engine::Behaviour {
public:
    std::vector<int> framesThatAllocate;
    std::vector<std::unique_ptr<int>> kept;
    int frame = 0;

    void OnUpdate() override {
        ++frame;
        for (const int allocating : framesThatAllocate) {
            if (allocating == frame) kept.push_back(std::make_unique<int>(frame));
        }
    }
};

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// Steady frames that allocate are counted, and the first allocations' stacks are printed after
// their frames, up to the number asked for; the warm-up's are neither.
TEST(FrameAllocationCount, CountsSteadyAllocationsAndPrintsTheFirstStacks) {
    engine::World world;
    Hoarder& hoarder = world.scene().CreateObject("hoarder").AddComponent<Hoarder>();
    hoarder.framesThatAllocate = {3, 12, 14, 15, 18};
    hoarder.kept.reserve(8);
    world.Step();
    crushlane::FrameAllocationCount count(world, 5);
    std::ostringstream stacks;
    count.TraceAllocations(3, stacks);
    for (int frame = 0; frame < 20; ++frame) {
        count.BeforeFrame();
        world.Step();
        count.AfterFrame();
    }
    const crushlane::FrameAllocationCount::Figures& figures = count.figures();
    EXPECT_EQ(figures.steadyFrames, 15);
    EXPECT_EQ(figures.steadyAllocations, 4u);
    EXPECT_EQ(figures.steadyFramesWithAllocations, 4);
    EXPECT_EQ(figures.mostInOneSteadyFrame, 1u);
    const std::string printed = stacks.str();
    EXPECT_EQ(Count(printed, std::regex("allocation trace: frame \\d+, allocation 1 of 1, 4 bytes:\n")), 3) << printed;
    EXPECT_EQ(Count(printed, std::regex("\n    #0 ")), 3) << printed;
    EXPECT_EQ(printed.rfind("allocation trace: frame " + std::to_string(figures.firstSteadyFrameWithAllocations), 0), 0u)
        << printed;
}

}  // namespace
}  // namespace play_test
