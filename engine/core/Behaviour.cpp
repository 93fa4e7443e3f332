/*
 * Turns changes in the enabled flag, the object's activity or the scene's liveness into lifecycle
 * calls. The setter and header writes both end in RefreshActiveAndEnabled, which compares the
 * wanted state with the cached one and acts only on a difference. Routines may start only while
 * that cached state is true.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/World.h"

namespace engine {

void Behaviour::enabled(bool value) {
    if (header_.enabled == value) return;
    header_.enabled = value;
    // Before creation the flag is only stored.
    if (IsCreated()) RefreshActiveAndEnabled();
}

void Behaviour::DescribeHeaderDefaults(ConstFields& fields) const {
    static const Header defaults;
    defaults.Describe(fields);
}

void Behaviour::OnHeaderWritten() {
    if (IsCreated()) RefreshActiveAndEnabled();
}

void Behaviour::RefreshActiveAndEnabled() {
    const bool shouldBe = header_.enabled && IsCreated() && !IsDestroyed() && sceneObject().activeInHierarchy() &&
                          sceneObject().scene().IsLive();
    if (shouldBe == activeAndEnabled_) return;
    // Stored before the hooks run, so a hook that flips the flag re-enters with the new state, and
    // StartRoutine called from OnDisable is refused.
    activeAndEnabled_ = shouldBe;
    if (shouldBe) {
        // Switching off and on again before the start does not queue twice while queuedForStart_
        // is set.
        if (!started_ && !queuedForStart_) {
            queuedForStart_ = true;
            world().QueueStart(*this);
        }
        if (started_) world().JoinDispatch(*this);
        GuardedCall(this, [this] { OnEnable(); });
    } else {
        world().LeaveDispatch(*this);
        world().Routines().StopAllOf(*this);
        GuardedCall(this, [this] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!activeAndEnabled_) {
        Log::Warning("A routine cannot start on '" + name() + "': the behaviour is disabled or inactive", this);
        return {};
    }
    return world().Routines().Start(std::move(routine), *this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { world().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { world().Routines().StopAllOf(*this); }

}  // namespace engine
