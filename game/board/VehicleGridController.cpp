/*
 * Registers the vehicle board's type and, during static initialisation, makes the inherited
 * HideGrids and ShowGrids callable by name.
 */
#include "game/board/VehicleGridController.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(VehicleGridController);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<VehicleGridController>("HideGrids", &VehicleGridController::HideGrids);
    engine::RegisterMethod<VehicleGridController>("ShowGrids", &VehicleGridController::ShowGrids);
    return true;
}();
}  // namespace

}  // namespace game
