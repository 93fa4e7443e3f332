/*
 * Passes start, stop and delayed-action calls on to RoutineController, whose rules for keys and
 * overriding apply here as well.
 */
#pragma once

#include <string_view>

#include "game/runtime/RoutineController.h"

namespace game {

// The registry's operations as free helpers; they forward unchanged.
class RoutineControllerExtensions {
public:
    static void StartRoutine(engine::Routine enumerator, std::string_view hashKey, bool overrideIfExists = false,
                             std::string_view routineType = "general") {
        RoutineController::StartRoutine(std::move(enumerator), hashKey, overrideIfExists, routineType);
    }
    // The result is dropped, so a caller that must know whether the key was registered has to ask
    // RoutineController itself.
    static void StopRoutine(std::string_view hashKey) { RoutineController::StopRoutine(hashKey); }
    static void DoAfterTime(float time, RoutineController::Action action, std::string_view hashKey,
                            bool overrideIfExists = false, bool useRealTime = false,
                            std::string_view routineType = "general") {
        // The category is passed explicitly, so the default declared in this class applies.
        RoutineController::DoAfterTime(time, std::move(action), hashKey, overrideIfExists, useRealTime, routineType);
    }
};

}  // namespace game
