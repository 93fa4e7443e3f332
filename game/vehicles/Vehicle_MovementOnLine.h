#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/path/PathCart.h"
#include "engine/tween/Tween.h"
#include "engine/log/OnceReporter.h"

namespace game {

class Entity_Vehicle;
class Rotation;

// A vehicle's run down its lane: enabled by crush mode, it puts the vehicle's cart on the lane's
// path `_pathOffSet` before the end and drives it back towards the start, wheels spinning.
class Vehicle_MovementOnLine : public engine::Behaviour {
public:
    engine::Ref<Entity_Vehicle> _vehicle;
    engine::Ref<Rotation> _vehicleWheelRotate;
    // Along the path, in the cart's units per second.
    float _speed = 0.0f;
    // The model, scaled up for the lane.
    engine::Ref<engine::Transform> _vehicleGfx;
    glm::vec3 _lineScale{1.0f};
    engine::Ref<engine::PathCart> _cart;
    // How far back from the path's end the run starts.
    float _pathOffSet = 0.0f;
    // The lane scale tween, kept so that a vehicle leaving the lane stops growing.
    engine::Tween _tween;

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    static constexpr float LineScaleSeconds = 0.5f;

    // Configuration errors found in play, each written to the log once per vehicle.
    enum Problem : unsigned { NoVehicle = 1, NoCart = 2, NoPathController = 4, NoPath = 8 };
    engine::OnceReporter problems_;
};

}  // namespace game
