/*
 * Wraps each deferred action in a coroutine that waits and then calls it, started on the behaviour
 * passed in, whose handle is returned. The After functions do the waiting; the public Do methods
 * only build and start them. AddExtension uses no routine: it links two components through the
 * EnableStateChanged event and returns a callback that undoes the link.
 */
#include "game/runtime/BehaviourExtensions.h"

#include "engine/routine/Routine.h"
#include "engine/core/Ref.h"
#include "game/runtime/ComponentBase.h"
#include "game/runtime/WaitPool.h"

namespace game {

namespace {

// Takes its arguments by value so that the coroutine keeps its own copies after the starting call
// has returned. The condition must be callable, since it is not checked for empty as the action
// is.
engine::Routine AfterCondition(std::function<bool()> condition, BehaviourExtensions::Action action) {
    co_await engine::NextFrame{};
    while (!condition()) co_await engine::NextFrame{};
    if (action) action();
}

engine::Routine AfterWait(engine::Seconds wait, BehaviourExtensions::Action action) {
    co_await wait;
    if (action) action();
}

engine::Routine AfterTime(float time, BehaviourExtensions::Action action, bool ignoreTimeScale) {
    // The realtime wait is the default choice, so the action is not held up by a slowed or stopped
    // time scale unless the caller passes false.
    co_await (ignoreTimeScale ? WaitPool::WaitRealtime(time) : WaitPool::Wait(time));
    if (action) action();
}

engine::Routine AfterPhysicsStep(BehaviourExtensions::Action action) {
    co_await engine::NextPhysicsStep{};
    if (action) action();
}

}  // namespace

engine::RoutineHandle BehaviourExtensions::DoAfterCondition(engine::Behaviour& behaviour,
                                                            std::function<bool()> condition, Action action) {
    return behaviour.StartRoutine(AfterCondition(std::move(condition), std::move(action)));
}

engine::RoutineHandle BehaviourExtensions::DoAfterWait(engine::Behaviour& behaviour, engine::Seconds wait,
                                                       Action action) {
    return behaviour.StartRoutine(AfterWait(wait, std::move(action)));
}

engine::RoutineHandle BehaviourExtensions::DoAfterTime(engine::Behaviour& behaviour, float time, Action action,
                                                       bool ignoreTimeScale) {
    return behaviour.StartRoutine(AfterTime(time, std::move(action), ignoreTimeScale));
}

engine::RoutineHandle BehaviourExtensions::DoAfterPhysicsStep(engine::Behaviour& behaviour, Action action) {
    return behaviour.StartRoutine(AfterPhysicsStep(std::move(action)));
}

BehaviourExtensions::Action BehaviourExtensions::AddExtension(ComponentBase& source, ComponentBase& extension) {
    // Copies the current state first, because the event reports only later changes.
    extension.SetEnable(source.enabled(), "default");
    // Owned by the extension, so a removed extension is never reached through the source's event.
    const engine::ListenerToken token = source.EnableStateChanged.Add(
        extension, [followed = engine::Ref<ComponentBase>(&extension)](ComponentBase&, bool enabled) {
            if (ComponentBase* follower = followed.Get()) follower->SetEnable(enabled, "default");
        });
    // Holds the source by Ref, so calling this after the source is destroyed does nothing.
    return [source = engine::Ref<ComponentBase>(&source), token] {
        if (ComponentBase* followed = source.Get()) followed->EnableStateChanged.Remove(token);
    };
}

}  // namespace game
