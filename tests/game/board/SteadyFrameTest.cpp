// Steady play allocates nothing: each scene of the table plays itself past its warm-up, then every
// frame is counted. Bringing a pooled object into play for the first time is the one allocation
// allowed (see testkit/SteadyScene.h); every other frame must make none.
#include <gtest/gtest.h>

#include <string>

#include "testkit/AllocationCounter.h"
#include "testkit/SteadyScene.h"

namespace {

constexpr int MeasuredFrames = 600;  // 10 s of play

class SteadyFrames : public ::testing::TestWithParam<testkit::SteadySceneEntry> {};

TEST_P(SteadyFrames, AllocateNothingOnceWarm) {
    const testkit::SteadySceneEntry& entry = GetParam();
    const std::unique_ptr<testkit::SteadyScene> scene = entry.make();
    testkit::SteadyFrameMeter meter(*scene, &testkit::AllocationCount);
    meter.WarmUp(entry.warmUpFrames);
    const auto playedBefore = scene->PlayCounts();
    meter.PlayFrames(MeasuredFrames);

    const testkit::SteadyFrameCount& count = meter.count();
    EXPECT_EQ(count.allocations, 0u) << count.framesWithAllocations << " of " << count.frames
                                     << " frames allocated; the first was frame " << count.firstFrameWithAllocations
                                     << " after the warm-up, with " << count.allocationsInFirstSuchFrame
                                     << " allocations";
    // The frames measured were play, not an idle scene.
    const auto playedAfter = scene->PlayCounts();
    ASSERT_EQ(playedAfter.size(), playedBefore.size());
    for (std::size_t i = 0; i < playedAfter.size(); ++i) {
        EXPECT_GT(playedAfter[i].second, playedBefore[i].second) << "no " << playedAfter[i].first << " while measured";
    }
    EXPECT_LT(count.framesBringingNewObjects, count.frames / 10) << "too few frames were really counted";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrames, ::testing::ValuesIn(testkit::SteadyScenes()),
                         [](const auto& scene) { return std::string(scene.param.name); });

}  // namespace
