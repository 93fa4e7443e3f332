#include "game/runtime/BehaviourExtensions.h"

#include "engine/routine/Routine.h"
#include "game/runtime/WaitPool.h"

namespace game {

namespace {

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

}  // namespace game
