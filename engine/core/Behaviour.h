#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Collider;
class Collision;
class Routine;

// A component with an enabled flag and the lifecycle hooks. The per-frame hooks a type does not
// override drop the behaviour from that part of the frame the first time they are reached, so an
// override must not call the base hook.
class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}

    // A behaviour's header: its enabled flag, described apart from its fields (files write it beside
    // "fields"). Defaults are what a new behaviour has.
    struct Header {
        bool enabled = true;

        ENGINE_INLINE_FIELDS(self, fields) { fields("enabled", self.enabled); }
    };

    bool enabled() const { return header_.enabled; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool HasStarted() const { return started_; }

    // Routines run on this behaviour and end when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    void DescribeHeader(Fields& fields) override { header_.Describe(fields); }
    void DescribeHeader(ConstFields& fields) const override { header_.Describe(fields); }
    void DescribeHeaderDefaults(ConstFields& fields) const override;
    void OnHeaderWritten() override;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() { unusedHooks_ |= UpdateHook; }
    virtual void OnLateUpdate() { unusedHooks_ |= LateUpdateHook; }
    virtual void OnPhysicsStep() { unusedHooks_ |= PhysicsStepHook; }
    virtual void OnCollisionStart(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;
    friend class RoutineScheduler;

    // Brings activeAndEnabled_ in line with the flags and calls OnEnable / OnDisable on a change.
    void RefreshActiveAndEnabled();

    enum : std::uint8_t { UpdateHook = 1, LateUpdateHook = 2, PhysicsStepHook = 4 };
    enum class Listing : std::uint8_t { NotListed, Joining, Listed };

    Header header_;
    // Whether the world's per-frame lists (physics step, update, late update) hold this behaviour,
    // or will from their next pass (Joining). The lists find it by its registration order.
    std::array<Listing, 3> listing_{Listing::NotListed, Listing::NotListed, Listing::NotListed};
    std::uint64_t registrationOrder_ = 0;  // the lists keep this order
    std::uint8_t unusedHooks_ = 0;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    std::uint32_t firstRoutine_ = 0;  // head of this behaviour's routine list in the scheduler
};

inline Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

}  // namespace engine
