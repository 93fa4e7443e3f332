#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Behaviour;
struct Clock;

// Runs routines for one world. Suspended routines wait in one of three lists (per frame, end of
// frame, physics step) as slot numbers; every list is reused frame after frame and has room for
// every slot, so steady play allocates nothing here (the lists grow only with the slot table).
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, Behaviour& owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return liveCount_; }

    // Frame points, called by the world.
    void ResumePhysicsStepWaiters();
    void ResumeFrameWaiters();
    void ResumeEndOfFrameWaiters();

    // Called by a routine's awaiter as it suspends.
    void Suspend(RoutineHandle handle, WaitKind kind, double seconds, CustomWait* custom);
    // Called when a routine lets an exception escape: it is logged and the routine ends.
    void ReportException(RoutineHandle handle, std::exception_ptr error);

private:
    static constexpr std::uint32_t None = 0;

    struct Slot {
        Routine::Handle coroutine;
        Behaviour* owner = nullptr;  // the behaviour keeps its routines' lifetime
        std::uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        bool running = false;
        bool stopRequested = false;
        bool live = false;
        std::uint64_t suspendedFrame = 0;
        double until = 0.0;
        CustomWait* custom = nullptr;
        std::uint32_t prevOfOwner = None;
        std::uint32_t nextOfOwner = None;
    };

    Slot* Resolve(RoutineHandle handle);
    const Slot* Resolve(RoutineHandle handle) const;
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void LinkToOwner(std::uint32_t slot, Behaviour& owner);
    void UnlinkFromOwner(std::uint32_t slot);
    bool ShouldResume(const Slot& slot) const;
    void ResumeList(std::vector<RoutineHandle>& list, std::vector<RoutineHandle>& scratch, bool frameList);
    void KeepRoomForEverySlot();

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> frameWaiters_;
    std::vector<RoutineHandle> endOfFrameWaiters_;
    std::vector<RoutineHandle> physicsWaiters_;
    std::vector<RoutineHandle> scratch_;
    std::size_t liveCount_ = 0;
};

}  // namespace engine
