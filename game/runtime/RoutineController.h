#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/pool/Pool.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

namespace Pool {
class PoolManager;
}  // namespace Pool

// A process-wide registry of routines started under string keys, for code that belongs to no
// component of its own. Every registered routine runs on the scene's one controller, so it does
// not end with the caller's objects. A routine that runs to its end stays registered until it is
// stopped or replaced under its key.
class RoutineController : public SingletonBehaviour<RoutineController> {
public:
    using Action = std::function<void()>;

    // One registered routine. Records come from a pool and go back to it.
    class TarnRoutine {
    public:
        std::string Type;
        std::string HashKey;
        engine::Routine Enumerator;
        engine::RoutineHandle Instance;

        void Set(std::string_view type, std::string_view hashKey, engine::Routine enumerator);
    };

    // An empty key starts nothing. A taken key keeps its routine unless `overrideIfExists`; then the
    // old record is dropped from the registry while its routine runs on unregistered.
    static void StartRoutine(engine::Routine enumerator, std::string_view hashKey, bool overrideIfExists = false,
                             std::string_view routineType = "general");
    static bool IsRoutineRunning(std::string_view hashKey);
    // True when a routine was registered under the key (finished or not) and is now stopped.
    static bool StopRoutine(std::string_view hashKey);
    static void DoAfterTime(float time, Action action, std::string_view hashKey, bool overrideIfExists = false,
                            bool useRealTime = false, std::string_view routineType = "General");
    // Runs the action at the end of the current frame.
    static void DoNextFrame(Action action, std::string_view hashKey, bool overrideIfExists = false,
                            std::string_view routineType = "General");

    // The registered records, in registration order.
    static const std::vector<TarnRoutine*>& ActiveRoutines();
    // Idle records in the pool; 0 without one.
    static std::size_t IdleRecordCount();

    // A new controller starts an empty registry and takes the record pool from the pool registry.
    void OnCreate() override;

private:
    struct Registry {
        std::vector<TarnRoutine*> _activeRoutines;
        game::Pool::Pool<TarnRoutine>* Pool = nullptr;
        // The records live in the pool registry's pool; once that registry is gone they are too.
        engine::Ref<game::Pool::PoolManager> poolOwner;
    };
    static Registry& State();
    // The registry, emptied first when the records it lists were removed with their pool.
    static Registry& LiveState();

    static int GetRoutine(std::string_view hashKey);
    static void StartRoutineInternal(TarnRoutine& record);
    static void Release(int index);
    static engine::Routine DoAfterTimeRoutine(float time, Action action, bool useRealTime);
    static engine::Routine DoNextFrame(Action action);
};

}  // namespace game
