#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/automation/TraceRecorder.h"
#include "testkit/AllocationCounter.h"
#include "testkit/SteadyScene.h"

namespace {

std::string ReadBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, read);
    return text;
}

// A traced run of steady play, with a checksum every frame, allocates nothing per frame either:
// the trace gathers its lines in a buffer reserved up front.
TEST(TraceRecorder, ASteadyTracedRunAllocatesNothingPerFrame) {
    const testkit::SteadySceneEntry& entry = testkit::SteadyScenes().front();
    const std::unique_ptr<testkit::SteadyScene> scene = entry.make();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        crushlane::TraceRecorder recorder(scene->world(), file, {3, 0x1234, 1});
        testkit::SteadyFrameMeter meter(*scene, &testkit::AllocationCount);
        meter.WarmUp(entry.warmUpFrames);
        meter.PlayFrames(600);
        const testkit::SteadyFrameCount& count = meter.count();
        EXPECT_EQ(count.allocations, 0u) << count.framesWithAllocations << " of " << count.frames
                                         << " frames allocated; the first was frame "
                                         << count.firstFrameWithAllocations << " after the warm-up, with "
                                         << count.allocationsInFirstSuchFrame << " allocations";
        EXPECT_TRUE(recorder.Finish());
    }
    const std::string trace = ReadBack(file);
    std::fclose(file);
    EXPECT_EQ(trace.rfind(R"({"frame":0,"time":0.0000,"event":"run","seed":3,"content":"0000000000001234"})", 0), 0u);
    // The measured frames were traced: the play's events and a checksum for every frame.
    for (const char* event : {R"("event":"purchase")", R"("event":"merge")", R"("event":"lane_drop")",
                              R"("event":"hash")"}) {
        EXPECT_NE(trace.find(event), std::string::npos) << event;
    }
    const std::string lastHash = R"({"frame":)" + std::to_string(entry.warmUpFrames + 600);
    EXPECT_NE(trace.find(lastHash + R"(,"time")"), std::string::npos) << trace.substr(trace.size() - 400);
}

}  // namespace
