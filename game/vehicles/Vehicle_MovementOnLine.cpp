/*
 * Starts and stops a vehicle's run along its lane. Enabling checks the vehicle and cart, looks up
 * the path for the grid box the vehicle stands on, and only then touches the cart, so a failed
 * check leaves cart, wheels and model as they were. The vehicle's currentGridBox therefore has to
 * be set before this behaviour is enabled. Disabling undoes the motion, whether or not the run got
 * going.
 */
#include "game/vehicles/Vehicle_MovementOnLine.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/GridBox.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"
#include "game/vehicles/Rotation.h"

namespace game {

ENGINE_REGISTER_TYPE(Vehicle_MovementOnLine);

void Vehicle_MovementOnLine::OnEnable() {
    const Entity_Vehicle* vehicle = _vehicle.Get();
    engine::PathCart* cart = _cart.Get();
    if (!vehicle || !cart) {
        // With both references missing, NoVehicle is the problem reported.
        problems_.Report(vehicle ? NoCart : NoVehicle, this,
                         [&] { return std::string("The lane run '" + name() + "' has no _vehicle or no _cart"); });
        return;
    }
    const PathController* paths = PathController::Instance();
    if (!paths) {
        problems_.Report(NoPathController, this, [&] {
            return std::string("There is no PathController for the lane run of '" + vehicle->name() + "'");
        });
        return;
    }
    engine::Path* path = paths->GetPath(vehicle->currentGridBox.Get());
    if (!path) {
        const GridBox* cell = vehicle->currentGridBox.Get();
        problems_.Report(NoPath, this, [&] {
            return std::string("The lane cell '" + (cell ? cell->name() : std::string("<none>")) +
                               "' has no path in the PathController; the vehicle stays where it was dropped");
        });
        return;
    }
    cart->path = path;
    // The run is set up in distance along the path; a cart counting otherwise gets the same point.
    const float start = path->Length() - _pathOffSet;
    // A path 20 long with an offset of 3 starts the cart at distance 17.
    cart->position = path->ConvertUnits(start, engine::PathUnits::Distance, cart->positionUnits);
    // Negative, so the distance falls from near the path's end towards 0.
    cart->speed = -_speed;
    // Enabled last, once path, position and speed belong to this run.
    cart->enabled(true);
    // Wheels and model are optional; the run works without them.
    if (auto* wheels = _vehicleWheelRotate.Get()) wheels->enabled(true);
    if (engine::Transform* model = _vehicleGfx.Get())
        _tween = engine::Tweens::ScaleTo(*model, _lineScale, LineScaleSeconds);
}

void Vehicle_MovementOnLine::OnDisable() {
    if (auto* wheels = _vehicleWheelRotate.Get()) wheels->enabled(false);
    if (engine::PathCart* cart = _cart.Get()) cart->enabled(false);
    _tween.Kill();
    _tween = {};
}

ENGINE_DESCRIBE(Vehicle_MovementOnLine, self, fields) {
    fields("_vehicle", self._vehicle)("_vehicleWheelRotate", self._vehicleWheelRotate)("_speed", self._speed)(
        "_vehicleGfx", self._vehicleGfx)("_lineScale", self._lineScale)("_cart", self._cart)("_pathOffSet",
                                                                                             self._pathOffSet);
}

}  // namespace game
