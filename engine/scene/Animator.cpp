/*
 * Moves between named states, kept as an index into the state list with one trigger flag per
 * state. SetTrigger only marks a flag; OnLateUpdate advances the state time and then consumes at
 * most one flag, while Play switches at once. Both ways go through Enter, which restarts the state
 * time.
 */
#include "engine/scene/Animator.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_TYPE(Animator);

ENGINE_DESCRIBE(Animator, self, fields) {
    fields("states", self.states_)("defaultState", self.defaultState_)("speed", self.speed_)("keepStateOnDisable",
                                                                                             self.keepStateOnDisable_);
}

// Keeps the current state by name, since its index may change: in "Crawl", going from {Walk,
// Crawl} to {Crawl, Dance} moves the index from 1 to 0 and the state time runs on. If the name is
// gone, the default state is entered from time 0.
void Animator::states(std::vector<std::string> names) {
    const std::string previous = currentState();
    states_ = std::move(names);
    SyncTables();
    current_ = IndexOf(previous);
    if (current_ == None) Enter(DefaultIndex());
}

std::size_t Animator::IndexOf(std::string_view name) const {
    const auto found = std::find(states_.begin(), states_.end(), name);
    return found == states_.end() ? None : static_cast<std::size_t>(found - states_.begin());
}

std::size_t Animator::DefaultIndex() const {
    if (states_.empty()) return None;
    if (defaultState_.empty()) return 0;
    const std::size_t index = IndexOf(defaultState_);
    if (index == None) {
        ReportUnknown(defaultState_, "default state");
        return 0;
    }
    return index;
}

void Animator::SyncTables() const {
    if (triggers_.size() == states_.size()) return;
    triggers_.assign(states_.size(), 0);
    anyTriggerSet_ = false;
}

void Animator::Enter(std::size_t index) {
    current_ = index;
    stateTime_ = 0.0f;
}

void Animator::ReportUnknown(std::string_view name, std::string_view what) const {
    // One message per name, whatever its use: a name reported as a trigger is not reported again
    // as a played state.
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    Log::Error("The animator on '" + this->name() + "' has no state '" + std::string(name) + "' (" + std::string(what) +
                   "); ignored",
               this);
}

void Animator::SetTrigger(std::string_view name) {
    SyncTables();
    const std::size_t index = IndexOf(name);
    if (index == None) {
        ReportUnknown(name, "trigger");
        return;
    }
    triggers_[index] = 1;
    anyTriggerSet_ = true;
}

void Animator::ResetTrigger(std::string_view name) {
    SyncTables();
    const std::size_t index = IndexOf(name);
    if (index == None) {
        ReportUnknown(name, "trigger");
        return;
    }
    // anyTriggerSet_ may stay true with no flag left; the next late update then finds nothing and
    // clears it.
    triggers_[index] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    SyncTables();
    const std::size_t index = IndexOf(name);
    return index != None && triggers_[index] != 0;
}

void Animator::Play(std::string_view stateName) {
    const std::size_t index = IndexOf(stateName);
    if (index == None) {
        ReportUnknown(stateName, "played state");
        return;
    }
    Enter(index);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    // None is the largest size_t, so this one test covers both having no state and an index past
    // the end of the list.
    return current_ < states_.size() ? states_[current_] : none;
}

void Animator::OnCreate() {
    SyncTables();
    Enter(DefaultIndex());
}

void Animator::OnEnable() {
    // Only an enabling that follows a disabling restarts the animator.
    if (wasDisabled_ && !keepStateOnDisable_) Enter(DefaultIndex());
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::OnLateUpdate() {
    // Most frames have no trigger: the flags are not even looked at then, nor brought in line with
    // a replaced state list (every reader of the flags does that first).
    if (anyTriggerSet_) SyncTables();
    if (current_ >= states_.size()) current_ = DefaultIndex();
    // Time is added before the triggers are looked at, so a state entered below begins this frame
    // at 0.
    stateTime_ += Time::deltaTime() * speed_;
    if (!anyTriggerSet_) return;
    // The lowest index wins: with flags 0, 1, 1 state 1 is entered now and state 2 in the next
    // late update.
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (!triggers_[i]) continue;
        triggers_[i] = 0;
        Enter(i);
        break;
    }
    anyTriggerSet_ = std::find(triggers_.begin(), triggers_.end(), char{1}) != triggers_.end();
}

}  // namespace engine
