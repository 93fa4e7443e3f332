/*
 * Takes a vehicle out of play for one of three causes: touching a tagged wall, health falling to 0
 * or below, or a direct call, all of which end in RemoveVehicle.
 */
#include "game/vehicles/Vehicle_Combat.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace game {

ENGINE_REGISTER_TYPE(Vehicle_Combat);

int Vehicle_Combat::vehicleLevel() const {
    const Entity_Vehicle* vehicle = _entity.Get();
    return vehicle ? vehicle->Level() : 0;
}

void Vehicle_Combat::OnEnable() {
    // Refilled on each enable, so a vehicle that is disabled and enabled again does not carry old
    // damage over.
    _healt = _maxHealt;
    if (engine::SceneObject* effect = _destroyEffect.Get()) effect->SetActive(false);
}

void Vehicle_Combat::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(_destroyWallTag)) RemoveVehicle();
}

void Vehicle_Combat::GetDamage(float damage) {
    _healt -= damage;
    if (_healt <= 0.0f) RemoveVehicle();
}

void Vehicle_Combat::DestroyVehicle() { RemoveVehicle(); }

void Vehicle_Combat::RemoveVehicle() {
    if (Entity_Vehicle* vehicle = _entity.Get()) {
        vehicle->DestroyEntity();
        return;
    }
    // Reached only when _entity resolves to nothing; no vehicle is removed then.
    missingVehicle_.Report(this, [&] { return "The vehicle combat '" + name() + "' has no _entity to remove"; });
}

ENGINE_DESCRIBE(Vehicle_Combat, self, fields) {
    fields("_maxHealt", self._maxHealt)("_entity", self._entity)("_destroyEffect", self._destroyEffect)(
        "_destroyWallTag", self._destroyWallTag);
}

}  // namespace game
