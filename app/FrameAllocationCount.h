#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {
class LevelBehaviour;
class LevelUIManager;
}  // namespace game

namespace crushlane {

// Counts the heap allocations of each frame of a run after its warm-up (sim --count-allocations).
// Steady play is to allocate nothing; what may allocate is counted apart, so that nothing is hidden:
// - the allocations the code marks as allowed (engine::AllocationCounter::Allow): a behaviour's
//   first life (its first activation and start), and an object brought into play on purpose (a pool that grows, the coin a kill
//   reward sends flying); they are taken out of their frame's count;
// - frames bringing a pooled object into its first life (a component activated for the first
//   time, and the frame after, as the steady-play checks of the tests count them) are counted apart
//   whole: other objects fill lists for the newcomer then (listeners on it);
// - level changes: a frame in which a level is built, started, ended or thrown away (the level's
//   objects are made and removed then), or shows another of its screens (start, game, end,
//   statistics), is not a frame of steady play and is counted apart whole.
class FrameAllocationCount {
public:
    struct Kind {
        int frames = 0;
        std::size_t allocations = 0;
    };
    struct Figures {
        int warmUpFrames = 0;
        int steadyFrames = 0;
        std::size_t steadyAllocations = 0;
        std::size_t mostInOneSteadyFrame = 0;
        int steadyFramesWithAllocations = 0;
        std::uint64_t firstSteadyFrameWithAllocations = 0;  // the world's frame number; 0: none
        Kind firstLives;
        Kind newObjects;
        Kind firstLifeFrames;
        Kind levelChanges;
    };

    FrameAllocationCount(engine::World& world, int warmUpFrames);
    ~FrameAllocationCount();
    FrameAllocationCount(const FrameAllocationCount&) = delete;
    FrameAllocationCount& operator=(const FrameAllocationCount&) = delete;

    // From now on, prints to `out` the call stacks of the first `stacks` allocations of steady
    // frames (sim --allocation-traces), each after the frame that made it.
    void TraceAllocations(int stacks, std::ostream& out);

    // Around each frame: everything in between is counted as that frame's.
    void BeforeFrame();
    void AfterFrame();

    const Figures& figures() const { return figures_; }
    void Print(std::ostream& out) const;

private:
    void OnLevelEvent(game::LevelBehaviour& level);
    void OnGameOver(game::LevelBehaviour& level, bool succeed);
    void OnLevelDisposed();
    void OnScreenShown(game::LevelUIManager& screens, engine::SceneObject& screen);
    void PrintStacks(std::size_t allocations);

    engine::World& world_;
    Figures figures_;
    int framesSeen_ = 0;
    std::size_t countBefore_ = 0;
    std::size_t firstLivesBefore_ = 0;
    std::size_t newObjectsBefore_ = 0;
    std::size_t firstLivesSeen_ = 0;
    bool levelChanged_ = false;
    bool firstLifeLastFrame_ = false;
    int stacksToPrint_ = 0;
    std::ostream* traceOut_ = nullptr;
};

}  // namespace crushlane
