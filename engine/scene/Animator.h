#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {

// A small state machine of named states. Every state is entered from any state by the trigger of
// the same name; the renderer poses the model after the current state's name ("Walk", "SlowWalk",
// "Crawl", "Dance"). Triggers are evaluated once per frame after the per-frame work, while the
// animator is enabled: the first set trigger in state order changes the state and is consumed;
// other set triggers stay set for the following frames. A trigger set while the animator is
// disabled waits until it is enabled again.
//
// When the animator is enabled again after being disabled (its object taken from a pool, for
// instance), it starts over in its default state unless keepStateOnDisable is set. Triggers are
// kept either way; their owners reset them.
class Animator final : public Behaviour {
public:
    // The states, by name; the first is the default when defaultState is empty.
    const std::vector<std::string>& states() const { return states_; }
    void states(std::vector<std::string> names);
    const std::string& defaultState() const { return defaultState_; }
    void defaultState(std::string name) { defaultState_ = std::move(name); }

    // Playback speed; 1 is normal, 0 holds the pose.
    float speed() const { return speed_; }
    void speed(float value) { speed_ = value; }
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void keepStateOnDisable(bool value) { keepStateOnDisable_ = value; }

    // Unknown trigger names are a data error: logged once per name and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters a state at once, without a trigger.
    void Play(std::string_view stateName);

    // Empty when the animator has no states.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Seconds played in the current state, scaled by speed; the renderer's pose phase.
    float stateTime() const { return stateTime_; }

    ENGINE_FIELDS;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    std::size_t IndexOf(std::string_view name) const;
    std::size_t DefaultIndex() const;
    // Keeps the runtime tables in step with the state list, which data may have replaced.
    void SyncTables() const;
    void Enter(std::size_t index);
    void ReportUnknown(std::string_view name, std::string_view what) const;

    // What every frame reads comes first, so that it shares the behaviour's first cache lines.
    std::size_t current_ = None;
    float stateTime_ = 0.0f;
    float speed_ = 1.0f;
    mutable bool anyTriggerSet_ = false;  // false: every flag is clear
    bool keepStateOnDisable_ = false;
    bool wasDisabled_ = false;
    std::vector<std::string> states_;
    mutable std::vector<char> triggers_;  // one flag per state
    std::string defaultState_;
    mutable std::vector<std::string> reported_;
};

}  // namespace engine
