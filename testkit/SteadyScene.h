#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/World.h"

namespace testkit {

// A scene that plays itself headless, frame after frame, for the checks that steady play allocates
// nothing. Bringing a pooled object into play for the first time (the pool makes it, or hands it
// out for the first time, and its first frame after that, when its components fill their lists)
// is the one allocation play is allowed, so the scene says how many pooled objects have been made
// and how many have lived, and the frames that bring a new one are told apart.
class SteadyScene {
public:
    virtual ~SteadyScene() = default;

    virtual engine::World& world() = 0;
    // The scripted input of the coming frame.
    virtual void BeforeFrame() {}
    // Read after a frame: the pooled objects made so far, and how many different ones have been out
    // of their pools (a scene may allocate here: the reading is not part of the frame).
    virtual std::size_t PooledObjectsMade() const = 0;
    virtual std::size_t PooledObjectsThatLived() = 0;
    // What play has done so far (purchases, merges...), by name: proof that the frames were not idle.
    virtual std::vector<std::pair<std::string, int>> PlayCounts() const = 0;
};

// One scene of the steady-play checks. A new scene adds one line to the table in SteadyScene.cpp.
struct SteadySceneEntry {
    const char* name;
    int warmUpFrames;  // until every kind of gesture and event has happened at least once
    std::function<std::unique_ptr<SteadyScene>()> make;
};
const std::vector<SteadySceneEntry>& SteadyScenes();

// What the measured frames of a scene allocated.
struct SteadyFrameCount {
    int frames = 0;
    // Frames that brought no new pooled object into play.
    std::size_t allocations = 0;
    int framesWithAllocations = 0;
    int firstFrameWithAllocations = -1;  // counted from the first measured frame
    std::size_t allocationsInFirstSuchFrame = 0;
    // Frames that did.
    int framesBringingNewObjects = 0;
    std::size_t newObjectAllocations = 0;
    std::size_t pooledObjectsMade = 0;
    std::size_t firstLives = 0;
};

// Plays a scene and counts the allocations of each frame with the program's counter (a program
// that counts links crushlane_allocation_counter and passes testkit::AllocationCount).
class SteadyFrameMeter {
public:
    using AllocationCounter = std::size_t (*)();

    SteadyFrameMeter(SteadyScene& scene, AllocationCounter allocationCount);

    void WarmUp(int frames);
    // One measured frame.
    void PlayFrame();
    void PlayFrames(int frames);
    const SteadyFrameCount& count() const { return count_; }

private:
    SteadyScene& scene_;
    AllocationCounter allocationCount_;
    SteadyFrameCount count_;
    std::size_t made_ = 0;
    std::size_t lived_ = 0;
    bool firstFrameOfNewObject_ = false;
};

}  // namespace testkit
