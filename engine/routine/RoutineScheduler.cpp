#include "engine/routine/RoutineScheduler.h"

#include <initializer_list>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/log/GuardedCall.h"
#include "engine/time/Clock.h"

namespace engine {

void Routine::WaitAwaiter::await_suspend(Handle) const noexcept {
    promise.scheduler->Suspend(promise.self, kind, seconds, custom);
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (scheduler) scheduler->ReportException(self, std::current_exception());
}

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
    slots_.reserve(64);
    slots_.resize(1);  // slot 0 means "none"
    KeepRoomForEverySlot();
}

void RoutineScheduler::KeepRoomForEverySlot() {
    // Every slot can be free or waiting in one list, and a stopped routine's handle stays in its list
    // until that list's next pass: lists with room for twice the slots only grow with the slot table,
    // which stops growing once play has seen its most routines at once. The lists trade buffers with
    // the scratch list as they are worked through, so all of them get the same room.
    const std::size_t room = slots_.capacity() * 2;
    freeSlots_.reserve(slots_.capacity());
    for (std::vector<RoutineHandle>* list : {&frameWaiters_, &endOfFrameWaiters_, &physicsWaiters_, &scratch_}) {
        list->reserve(room);
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_) {
        if (slot.live && slot.coroutine) slot.coroutine.destroy();
    }
}

RoutineScheduler::Slot* RoutineScheduler::Resolve(RoutineHandle handle) {
    if (handle.slot == None || handle.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.slot];
    return slot.live && slot.generation == handle.generation ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Resolve(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Resolve(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Resolve(handle) != nullptr; }

void RoutineScheduler::LinkToOwner(std::uint32_t index, Behaviour& owner) {
    Slot& slot = slots_[index];
    slot.owner = &owner;
    slot.prevOfOwner = None;
    slot.nextOfOwner = owner.firstRoutine_;
    if (owner.firstRoutine_ != None) slots_[owner.firstRoutine_].prevOfOwner = index;
    owner.firstRoutine_ = index;
}

void RoutineScheduler::UnlinkFromOwner(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.owner) return;
    if (slot.prevOfOwner != None) {
        slots_[slot.prevOfOwner].nextOfOwner = slot.nextOfOwner;
    } else {
        slot.owner->firstRoutine_ = slot.nextOfOwner;
    }
    if (slot.nextOfOwner != None) slots_[slot.nextOfOwner].prevOfOwner = slot.prevOfOwner;
    slot.owner = nullptr;
    slot.prevOfOwner = slot.nextOfOwner = None;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour& owner) {
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        const std::size_t capacity = slots_.capacity();
        slots_.emplace_back();
        if (slots_.capacity() != capacity) KeepRoomForEverySlot();
    }
    Slot& slot = slots_[index];
    slot.coroutine = coroutine;
    slot.live = true;
    slot.kind = WaitKind::None;
    slot.running = false;
    slot.stopRequested = false;
    ++liveCount_;
    const RoutineHandle handle{index, slot.generation};
    coroutine.promise().scheduler = this;
    coroutine.promise().self = handle;
    LinkToOwner(index, owner);
    Resume(index);
    return handle;
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    UnlinkFromOwner(index);
    Routine::Handle coroutine = slot.coroutine;
    CustomWait* abandoned = slot.kind == WaitKind::Custom ? slot.custom : nullptr;
    slot.coroutine = {};
    slot.live = false;
    slot.kind = WaitKind::None;
    slot.custom = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
    --liveCount_;
    // Before the frame goes: the wait may live in it.
    if (abandoned) abandoned->Abandoned();
    // The frame goes last: destroying it may run destructors that start or stop other routines.
    if (coroutine) coroutine.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.kind = WaitKind::None;
    slot.running = true;
    Routine::Handle coroutine = slot.coroutine;
    coroutine.resume();
    Slot& after = slots_[index];  // resuming may have grown the slot table
    after.running = false;
    if (coroutine.done() || after.stopRequested) Finish(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Slot* slot = Resolve(handle);
    if (!slot) return;
    if (slot->running) {
        // It is stopping itself (or is on the call stack): it ends at its next wait.
        slot->stopRequested = true;
        return;
    }
    Finish(handle.slot);
}

void RoutineScheduler::StopAllOf(Behaviour& owner) {
    std::uint32_t index = owner.firstRoutine_;
    while (index != None) {
        const std::uint32_t next = slots_[index].nextOfOwner;
        Stop({index, slots_[index].generation});
        index = next;
    }
}

void RoutineScheduler::Suspend(RoutineHandle handle, WaitKind kind, double seconds, CustomWait* custom) {
    Slot* slot = Resolve(handle);
    if (!slot) return;
    slot->kind = kind;
    slot->custom = custom;
    slot->suspendedFrame = clock_.frameCount;
    switch (kind) {
        case WaitKind::GameSeconds: slot->until = clock_.time + seconds; break;
        case WaitKind::RealSeconds: slot->until = clock_.realtimeSinceStartup + seconds; break;
        default: slot->until = 0.0; break;
    }
    if (slot->stopRequested) return;  // it ends as soon as control comes back
    switch (kind) {
        case WaitKind::EndOfFrame: endOfFrameWaiters_.push_back(handle); break;
        case WaitKind::PhysicsStep: physicsWaiters_.push_back(handle); break;
        default: frameWaiters_.push_back(handle); break;
    }
}

void RoutineScheduler::ReportException(RoutineHandle handle, std::exception_ptr error) {
    const Slot* slot = Resolve(handle);
    GuardedCall(slot ? slot->owner : nullptr, [&error] { std::rethrow_exception(error); });
}

bool RoutineScheduler::ShouldResume(const Slot& slot) const {
    // Nothing waits less than a frame: a wait is first looked at in the frame after it began.
    if (slot.suspendedFrame >= clock_.frameCount) return false;
    switch (slot.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return clock_.time >= slot.until;
        case WaitKind::RealSeconds: return clock_.realtimeSinceStartup >= slot.until;
        case WaitKind::Custom: return !slot.custom || !slot.custom->KeepWaiting();
        default: return false;
    }
}

void RoutineScheduler::ResumeList(std::vector<RoutineHandle>& list, std::vector<RoutineHandle>& scratch,
                                  bool frameList) {
    if (list.empty()) return;
    // Whatever suspends while this list is worked through goes onto the fresh list.
    scratch.swap(list);
    for (const RoutineHandle handle : scratch) {
        Slot* slot = Resolve(handle);
        if (!slot) continue;
        if (frameList && !ShouldResume(*slot)) {
            list.push_back(handle);
            continue;
        }
        Resume(handle.slot);
    }
    scratch.clear();
}

void RoutineScheduler::ResumePhysicsStepWaiters() { ResumeList(physicsWaiters_, scratch_, false); }
void RoutineScheduler::ResumeFrameWaiters() { ResumeList(frameWaiters_, scratch_, true); }
void RoutineScheduler::ResumeEndOfFrameWaiters() { ResumeList(endOfFrameWaiters_, scratch_, false); }

}  // namespace engine
