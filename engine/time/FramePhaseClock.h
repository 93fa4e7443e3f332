#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The parts of a frame, in the order World::Step runs them (the physics ones once per step).
enum class FramePhase : std::uint8_t {
    Input,               // the systems' BeginFrame
    Starts,              // OnStart of behaviours that have not started
    PhysicsStepHooks,    // OnPhysicsStep
    Simulation,          // the systems' Simulate: the physics step with its syncs in and out
    Contacts,            // the systems' DeliverContacts: trigger and collision callbacks
    PhysicsStepRoutines, // routines waiting for the next physics step
    Update,              // OnUpdate
    FrameRoutines,       // routines waiting a frame, for seconds, for a condition or a custom wait
    Advance,             // the systems' Advance: tweens
    LateUpdate,          // OnLateUpdate
    Render,              // the systems' Render
    EndOfFrameRoutines,  // routines waiting for the end of the frame
    Removal,             // objects destroyed this frame removed, and the systems' AfterRemoval
    Count
};

std::string_view FramePhaseName(FramePhase phase);

// Where the time of a world's frames goes, part by part. A world given one (World::MeasurePhases)
// reads the clock at the start of each frame and after each part, and adds the time since the
// previous reading to that part. Profiling only: a world without one reads no clock.
class FramePhaseClock {
public:
    // Seconds from any fixed origin; steady time by default, a test's own clock otherwise.
    using Now = double (*)();
    static double SteadySeconds();

    explicit FramePhaseClock(Now now = &SteadySeconds) : now_(now) {}

    // A frame starts: what runs before the first part's end counts towards it.
    void BeginFrame();
    // The part just run ends now.
    void End(FramePhase phase);
    void Reset();

    double seconds(FramePhase phase) const { return seconds_[Index(phase)]; }
    // How many times the part ran (the physics parts once per physics step).
    std::uint64_t runs(FramePhase phase) const { return runs_[Index(phase)]; }
    std::uint64_t frames() const { return frames_; }
    double totalSeconds() const;

private:
    static constexpr std::size_t PhaseCount = static_cast<std::size_t>(FramePhase::Count);
    static std::size_t Index(FramePhase phase) { return static_cast<std::size_t>(phase); }

    Now now_;
    double last_ = 0.0;
    std::array<double, PhaseCount> seconds_{};
    std::array<std::uint64_t, PhaseCount> runs_{};
    std::uint64_t frames_ = 0;
};

}  // namespace engine
