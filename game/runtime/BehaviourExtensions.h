#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Waits.h"

namespace game {

class ComponentBase;

// One-shot deferred actions, each run as a routine on the behaviour given first. A missing action
// is allowed: the routine waits and ends.
class BehaviourExtensions {
public:
    using Action = std::function<void()>;

    // Waits a frame, then tests the condition once per frame and runs the action the first time it
    // holds.
    static engine::RoutineHandle DoAfterCondition(engine::Behaviour& behaviour, std::function<bool()> condition,
                                                  Action action);
    // Waits the caller's own wait, then runs the action.
    static engine::RoutineHandle DoAfterWait(engine::Behaviour& behaviour, engine::Seconds wait, Action action);
    static engine::RoutineHandle DoAfterTime(engine::Behaviour& behaviour, float time, Action action,
                                             bool ignoreTimeScale = true);
    static engine::RoutineHandle DoAfterPhysicsStep(engine::Behaviour& behaviour, Action action);

    // Makes `extension` follow the enabled state of `source` under the reason "default", from now on;
    // the callback returned stops the following (calling it again does nothing).
    static Action AddExtension(ComponentBase& source, ComponentBase& extension);
};

}  // namespace game
