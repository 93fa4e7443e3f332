#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/OnceReporter.h"

namespace game {

class Entity_Vehicle;

// A vehicle's health against the enemies it runs into, and the walls that end its run.
class Vehicle_Combat : public engine::Behaviour {
public:
    // Health at the start of each life.
    float _maxHealt = 0.0f;
    float _healt = 0.0f;
    engine::Ref<Entity_Vehicle> _entity;
    // Deactivated at the start of each life.
    engine::Ref<engine::SceneObject> _destroyEffect;
    // Walls with this tag remove a vehicle that enters them.
    std::string _destroyWallTag;

    // The vehicle's strength: the level of its merge data.
    int vehicleLevel() const;

    // Takes `damage` off the health; at 0 or below the vehicle leaves play.
    void GetDamage(float damage);
    // Removes the vehicle at once.
    void DestroyVehicle();

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    ENGINE_FIELDS;

private:
    void RemoveVehicle();
    engine::OnceReporter missingVehicle_;
};

}  // namespace game
