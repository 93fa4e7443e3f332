/*
 * Splits a frame's time among its phases with one clock reading at each boundary: the gap since
 * the previous reading goes to the phase that just ended. Times and run counts add up over frames
 * until Reset.
 */
#include "engine/time/FramePhaseClock.h"

#include <chrono>
#include <numeric>

namespace engine {

std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "input";
        case FramePhase::Starts: return "starts";
        case FramePhase::PhysicsStepHooks: return "physics_step_hooks";
        case FramePhase::Simulation: return "simulation";
        case FramePhase::Contacts: return "contacts";
        case FramePhase::PhysicsStepRoutines: return "physics_step_routines";
        case FramePhase::Update: return "update";
        case FramePhase::FrameRoutines: return "frame_routines";
        case FramePhase::Advance: return "advance";
        case FramePhase::LateUpdate: return "late_update";
        case FramePhase::Render: return "render";
        case FramePhase::EndOfFrameRoutines: return "end_of_frame_routines";
        case FramePhase::Removal: return "removal";
        // Count sizes the arrays and is not a phase, so it shares the fallback name.
        case FramePhase::Count: break;
    }
    return "?";
}

double FramePhaseClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePhaseClock::BeginFrame() {
    ++frames_;
    last_ = now_();
}

// With readings 1.000 at BeginFrame, 1.002 at End(Input) and 1.005 at End(Starts), Input gains
// 0.002 and Starts 0.003. A phase that ends several times in a frame adds up each run.
void FramePhaseClock::End(FramePhase phase) {
    const double now = now_();
    seconds_[Index(phase)] += now - last_;
    ++runs_[Index(phase)];
    last_ = now;
}

// The last reading stays, so call BeginFrame before the next End.
void FramePhaseClock::Reset() {
    seconds_.fill(0.0);
    runs_.fill(0);
    frames_ = 0;
}

double FramePhaseClock::totalSeconds() const { return std::accumulate(seconds_.begin(), seconds_.end(), 0.0); }

}  // namespace engine
