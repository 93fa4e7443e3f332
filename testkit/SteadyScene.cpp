#include "testkit/SteadyScene.h"

#include "testkit/BoardPlay.h"
#include "testkit/EnemyPlay.h"

namespace testkit {

const std::vector<SteadySceneEntry>& SteadyScenes() {
    static const std::vector<SteadySceneEntry> scenes{
        // 20 s: every kind of gesture and a full lane run.
        {"board", 1200, [] { return std::make_unique<BoardPlay>(); }},
        // 20 s: zombies of every kind hit, crushed, burst, fallen as ragdolls and back in their pools,
        // and the routines and waits of their deaths at their most.
        {"enemies", 1200, [] { return std::make_unique<EnemyPlay>(EnemyPlay::Load{100, 24, 60.0f, 10, 2}); }},
    };
    return scenes;
}

SteadyFrameMeter::SteadyFrameMeter(SteadyScene& scene, AllocationCounter allocationCount)
    : scene_(scene), allocationCount_(allocationCount) {}

void SteadyFrameMeter::WarmUp(int frames) {
    for (int i = 0; i < frames; ++i) {
        scene_.BeforeFrame();
        scene_.world().Step();
    }
    made_ = scene_.PooledObjectsMade();
    lived_ = scene_.PooledObjectsThatLived();
}

void SteadyFrameMeter::PlayFrame() {
    const std::size_t before = allocationCount_();
    scene_.BeforeFrame();
    scene_.world().Step();
    const std::size_t allocations = allocationCount_() - before;

    const std::size_t made = scene_.PooledObjectsMade();
    const std::size_t lived = scene_.PooledObjectsThatLived();
    const bool bringsNewObject = made > made_ || lived > lived_;
    const bool excused = bringsNewObject || firstFrameOfNewObject_;
    count_.pooledObjectsMade += made - made_;
    count_.firstLives += lived - lived_;
    made_ = made;
    lived_ = lived;
    firstFrameOfNewObject_ = bringsNewObject;

    if (excused) {
        ++count_.framesBringingNewObjects;
        count_.newObjectAllocations += allocations;
    } else if (allocations > 0) {
        count_.allocations += allocations;
        if (count_.framesWithAllocations++ == 0) {
            count_.firstFrameWithAllocations = count_.frames;
            count_.allocationsInFirstSuchFrame = allocations;
        }
    }
    ++count_.frames;
}

void SteadyFrameMeter::PlayFrames(int frames) {
    for (int i = 0; i < frames; ++i) PlayFrame();
}

}  // namespace testkit
