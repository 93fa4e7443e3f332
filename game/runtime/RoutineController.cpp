/*
 * Keeps keyed routines in a static registry and runs them on the scene's controller. StartRoutine
 * takes a record from the pool, fills it, hands its routine to the engine and lists the record;
 * StopRoutine ends the routine and gives the record back. Apart from OnCreate, the methods reach
 * the registry through LiveState(), because the listed pointers dangle once the pool's owner is
 * gone. Nothing can start until OnCreate has found a PoolManager.
 */
#include "game/runtime/RoutineController.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/pool/PoolManager.h"
#include "game/runtime/WaitPool.h"

namespace game {

ENGINE_REGISTER_TYPE(RoutineController);

namespace {
constexpr int InitialRecordCount = 10;
}  // namespace

void RoutineController::TarnRoutine::Set(std::string_view type, std::string_view hashKey,
                                         engine::Routine enumerator) {
    Type = std::string(type);
    HashKey = std::string(hashKey);
    Enumerator = std::move(enumerator);
}

RoutineController::Registry& RoutineController::State() {
    static Registry registry;
    return registry;
}

RoutineController::Registry& RoutineController::LiveState() {
    Registry& registry = State();
    // The raw Pool pointer stays set when its owner is destroyed, so a set pointer with an empty
    // owner marks a lost pool. Its records are forgotten, not returned.
    if (registry.Pool && !registry.poolOwner) {
        registry._activeRoutines.clear();
        registry.Pool = nullptr;
    }
    return registry;
}

void RoutineController::OnCreate() {
    Registry& registry = State();
    // The registry is static and outlives a scene, so whatever an earlier controller left is
    // discarded first.
    registry._activeRoutines = {};
    registry._activeRoutines.reserve(InitialRecordCount);
    registry.Pool = nullptr;
    registry.poolOwner = nullptr;
    Pool::PoolManager* manager = Pool::PoolManager::Instance();
    if (!manager) {
        engine::Log::Error("The routine registry needs a PoolManager in the scene; no routine can be registered", this);
        return;
    }
    registry.Pool = &manager->CreatePool<TarnRoutine>(InitialRecordCount, {});
    registry.poolOwner = manager;
}

const std::vector<RoutineController::TarnRoutine*>& RoutineController::ActiveRoutines() {
    return LiveState()._activeRoutines;
}

std::size_t RoutineController::IdleRecordCount() {
    const Registry& registry = LiveState();
    return registry.Pool ? registry.Pool->DeactiveObjects().size() : 0;
}

// Gives the position of the key's record, or -1. The position holds only until the next Release,
// since erasing shifts the later records down.
int RoutineController::GetRoutine(std::string_view hashKey) {
    const std::vector<TarnRoutine*>& active = LiveState()._activeRoutines;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (active[i]->HashKey == hashKey) return static_cast<int>(i);
    }
    return -1;
}

// Unlists a record and returns it to the pool without stopping its routine. The index must come
// from GetRoutine, with no change to the list in between.
void RoutineController::Release(int index) {
    Registry& registry = LiveState();
    TarnRoutine* record = registry._activeRoutines[static_cast<std::size_t>(index)];
    registry._activeRoutines.erase(registry._activeRoutines.begin() + index);
    // Emptied so that an idle record does not hold on to the old routine or its handle.
    record->Enumerator = {};
    record->Instance = {};
    registry.Pool->ReturnObjectToPool(*record);
}

void RoutineController::StartRoutineInternal(TarnRoutine& record) {
    // The qualified name is needed because this class's static StartRoutine hides the engine's
    // member. The routine is moved out, leaving the record with just the handle.
    record.Instance = Instance()->engine::Behaviour::StartRoutine(std::move(record.Enumerator));
}

void RoutineController::StartRoutine(engine::Routine enumerator, std::string_view hashKey, bool overrideIfExists,
                                     std::string_view routineType) {
    if (hashKey.empty()) return;
    Registry& registry = LiveState();
    if (!registry.Pool || !Instance()) {
        engine::Log::Error("No routine controller with a record pool in the scene; routine '" + std::string(hashKey) +
                           "' is not started");
        return;
    }
    if (const int existing = GetRoutine(hashKey); existing >= 0) {
        if (!overrideIfExists) return;
        // Done before the new record is listed, so a key is never in the list twice.
        Release(existing);
    }
    TarnRoutine& record = registry.Pool->GetObject();
    record.Set(routineType, hashKey, std::move(enumerator));
    StartRoutineInternal(record);
    registry._activeRoutines.push_back(&record);
}

bool RoutineController::IsRoutineRunning(std::string_view hashKey) { return GetRoutine(hashKey) >= 0; }

bool RoutineController::StopRoutine(std::string_view hashKey) {
    const int index = GetRoutine(hashKey);
    if (index < 0) return false;
    // Without the controller its routines have ended with it; the record still goes back.
    if (RoutineController* controller = Instance()) {
        // Must come before Release, which clears the handle used here.
        controller->engine::Behaviour::StopRoutine(LiveState()._activeRoutines[static_cast<std::size_t>(index)]->Instance);
    }
    Release(index);
    return true;
}

// The parameters are taken by value so that the coroutine owns them; references could dangle once
// the starting call has returned.
engine::Routine RoutineController::DoAfterTimeRoutine(float time, Action action, bool useRealTime) {
    co_await (useRealTime ? WaitPool::WaitRealtime(time) : WaitPool::Wait(time));
    if (action) action();
}

engine::Routine RoutineController::DoNextFrame(Action action) {
    co_await engine::EndOfFrame{};
    if (action) action();
}

void RoutineController::DoAfterTime(float time, Action action, std::string_view hashKey, bool overrideIfExists,
                                    bool useRealTime, std::string_view routineType) {
    StartRoutine(DoAfterTimeRoutine(time, std::move(action), useRealTime), hashKey, overrideIfExists, routineType);
}

void RoutineController::DoNextFrame(Action action, std::string_view hashKey, bool overrideIfExists,
                                    std::string_view routineType) {
    // The one-argument overload builds the coroutine, and this one registers it.
    StartRoutine(DoNextFrame(std::move(action)), hashKey, overrideIfExists, routineType);
}

}  // namespace game
