/*
 * Sorts the heap allocations of each frame into steady play and what is counted apart, from the
 * difference between two readings of the engine's running totals. BeforeFrame stores the readings
 * and AfterFrame subtracts them, so the two must be called as a pair around each frame. Level and
 * screen events raised in between set one shared flag, which takes the whole frame out of the
 * steady count. Print can be called at any point, since it just writes the sums so far.
 */
#include "app/FrameAllocationCount.h"

#include <algorithm>

#include "engine/core/AllocationCounter.h"
#include "engine/time/World.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelUIManager.h"

namespace crushlane {

using Allowance = engine::AllocationCounter::Allowance;

FrameAllocationCount::FrameAllocationCount(engine::World& world, int warmUpFrames) : world_(world) {
    // A negative warm-up is taken as 0, which makes the very first frame count.
    figures_.warmUpFrames = std::max(0, warmUpFrames);
    game::LevelBehaviour::Created.Add(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelBehaviour::Started.Add(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelBehaviour::GameOver.Add(*this, &FrameAllocationCount::OnGameOver);
    game::LevelBehaviour::Destroyed.Add(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelAdjustor::LevelDisposed.Add(*this, &FrameAllocationCount::OnLevelDisposed);
    game::LevelUIManager::ScreenShown.Add(*this, &FrameAllocationCount::OnScreenShown);
}

FrameAllocationCount::~FrameAllocationCount() {
    // Keeping stacks is a switch of the counter as a whole, not of this object, so it is turned
    // off here if TraceAllocations was called.
    if (traceOut_) engine::AllocationCounter::KeepStacks(false);
    // The events are static members and do not belong to one level, so each handler added in the
    // constructor has its removal here. A handler added there needs its line here too.
    game::LevelBehaviour::Created.Remove(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelBehaviour::Started.Remove(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelBehaviour::GameOver.Remove(*this, &FrameAllocationCount::OnGameOver);
    game::LevelBehaviour::Destroyed.Remove(*this, &FrameAllocationCount::OnLevelEvent);
    game::LevelAdjustor::LevelDisposed.Remove(*this, &FrameAllocationCount::OnLevelDisposed);
    game::LevelUIManager::ScreenShown.Remove(*this, &FrameAllocationCount::OnScreenShown);
}

void FrameAllocationCount::OnLevelEvent(game::LevelBehaviour&) { levelChanged_ = true; }
void FrameAllocationCount::OnGameOver(game::LevelBehaviour&, bool) { levelChanged_ = true; }
void FrameAllocationCount::OnLevelDisposed() { levelChanged_ = true; }
void FrameAllocationCount::OnScreenShown(game::LevelUIManager&, engine::SceneObject&) { levelChanged_ = true; }

void FrameAllocationCount::TraceAllocations(int stacks, std::ostream& out) {
    // This is a budget for the whole run, not per frame: PrintStacks lowers it with each trace it
    // prints.
    stacksToPrint_ = std::max(0, stacks);
    traceOut_ = &out;
    engine::AllocationCounter::KeepStacks(stacksToPrint_ > 0);
}

void FrameAllocationCount::BeforeFrame() {
    // Cleared here and not in AfterFrame, so that an event raised between two frames, such as
    // while a level loads, is not charged to the next one.
    levelChanged_ = false;
    // Leaves just the stacks of the coming frame, which PrintStacks numbers from 1.
    if (stacksToPrint_ > 0) engine::AllocationCounter::ForgetStacks();
    firstLivesBefore_ = engine::AllocationCounter::Count(Allowance::FirstLife);
    newObjectsBefore_ = engine::AllocationCounter::Count(Allowance::NewObject);
    countBefore_ = engine::AllocationCounter::Count();
}

void FrameAllocationCount::AfterFrame() {
    const std::size_t all = engine::AllocationCounter::Count() - countBefore_;
    const std::size_t firstLives = engine::AllocationCounter::Count(Allowance::FirstLife) - firstLivesBefore_;
    const std::size_t newObjects = engine::AllocationCounter::Count(Allowance::NewObject) - newObjectsBefore_;
    const std::size_t lives = engine::AllocationCounter::FirstLives();
    // The seen count starts at 0, so first lives from before the first frame make that frame a
    // newcomer's frame.
    const bool firstLife = lives > firstLivesSeen_;
    // A first life in frame 10 sets frames 10 and 11 apart; frame 12 can be steady again if frame
    // 11 had none.
    const bool bringsNewcomer = firstLife || firstLifeLastFrame_;
    firstLivesSeen_ = lives;
    firstLifeLastFrame_ = firstLife;
    // The first-life state above is kept up during the warm-up too, so the first counted frame
    // knows about the one before it. With a warm-up of 3, frames 1 to 3 return here and frame 4 is
    // counted.
    if (++framesSeen_ <= figures_.warmUpFrames) return;
    if (levelChanged_ || bringsNewcomer) {
        // A frame that is both goes to the level changes, so it is counted once.
        Kind& whole = levelChanged_ ? figures_.levelChanges : figures_.firstLifeFrames;
        ++whole.frames;
        whole.allocations += all;
        return;
    }
    // Counts a frame just when it has allocations of the kind, unlike the whole frames above,
    // which count even with none.
    const auto allow = [](Kind& kind, std::size_t allocations) {
        if (allocations == 0) return;
        ++kind.frames;
        kind.allocations += allocations;
    };
    allow(figures_.firstLives, firstLives);
    allow(figures_.newObjects, newObjects);
    // 20 allocations with 5 for first lives and 3 for new objects leave 12. The total must include
    // both kinds without overlap, or this unsigned difference would wrap.
    const std::size_t allocations = all - firstLives - newObjects;
    ++figures_.steadyFrames;
    if (allocations == 0) return;
    figures_.steadyAllocations += allocations;
    figures_.mostInOneSteadyFrame = std::max(figures_.mostInOneSteadyFrame, allocations);
    // The old value is compared before it goes up, so the frame number is stored once, at the
    // first such frame.
    if (figures_.steadyFramesWithAllocations++ == 0) figures_.firstSteadyFrameWithAllocations = world_.clock().frameCount;
    if (stacksToPrint_ > 0) PrintStacks(allocations);
}

void FrameAllocationCount::PrintStacks(std::size_t allocations) {
    const std::size_t kept = engine::AllocationCounter::KeptStacks();
    // With 5 traces left and 3 stacks kept, 3 are printed and 2 remain for a later frame.
    for (std::size_t i = 0; i < kept && stacksToPrint_ > 0; ++i, --stacksToPrint_) {
        const engine::AllocationCounter::Stack& stack = engine::AllocationCounter::KeptStack(i);
        *traceOut_ << "allocation trace: frame " << world_.clock().frameCount << ", allocation " << (i + 1) << " of "
                   << allocations << ", " << stack.bytes << " bytes:\n";
        engine::AllocationCounter::Print(stack, *traceOut_);
    }
    // Once the budget is spent, the rest of the run does without the cost of keeping stacks.
    if (stacksToPrint_ == 0) engine::AllocationCounter::KeepStacks(false);
}

void FrameAllocationCount::Print(std::ostream& out) const {
    const Figures& f = figures_;
    out << "allocations: " << f.steadyFrames << " frames of play counted after a warm-up of " << f.warmUpFrames
        << ": " << f.steadyAllocations << " allocations, at most " << f.mostInOneSteadyFrame << " in a frame, "
        << f.steadyFramesWithAllocations << " frames with allocations";
    if (f.firstSteadyFrameWithAllocations > 0) out << " (the first: frame " << f.firstSteadyFrameWithAllocations << ")";
    out << "\n";
    const auto kind = [&out](const char* what, const Kind& counted) {
        out << "allocations: apart: " << counted.allocations << " in " << counted.frames << " frames " << what << "\n";
    };
    // The first two kinds lie inside steady frames and the last two are frames left out of them,
    // so the frame numbers do not add up to the length of the run.
    kind("by first lives of components (first activation and start)", f.firstLives);
    kind("by objects brought into play (pools growing, the kill reward's coin)", f.newObjects);
    kind("bringing a pooled object into its first life (whole frames)", f.firstLifeFrames);
    kind("of level changes (whole frames)", f.levelChanges);
}

}  // namespace crushlane
