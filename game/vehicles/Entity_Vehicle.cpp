/*
 * Carries a vehicle between pool, board and lane. Enabling it subscribes to the level's disposal
 * and sets it up for the board, StartCrushMode makes it a solid lane object, and DestroyEntity
 * undoes that and hands it back to the pool. SetVehicle records the rotations that DestroyEntity
 * restores, so the reset must come before the next enabling, or the lane pose would be recorded as
 * the default. Unset links are skipped, and problems_ reports the ones that matter here.
 */
#include "game/vehicles/Entity_Vehicle.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "game/board/EntityMergeController.h"
#include "game/board/EntityMovementController.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/board/MergeData.h"
#include "game/level/LevelAdjustor.h"
#include "game/pool/PoolManager.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace game {

ENGINE_REGISTER_TYPE(Entity_Vehicle);

namespace {
const glm::quat HalfTurn = engine::QuatFromEuler({0.0f, 180.0f, 0.0f});

// Accepts null, so the callers can pass links that may be unset.
void SetEnabled(engine::Behaviour* behaviour, bool value) {
    if (behaviour) behaviour->enabled(value);
}
}  // namespace

int Entity_Vehicle::Level() const {
    const MergeData* data = mergeData.Get();
    return data ? data->level : 0;
}

// Every vehicle in play listens for the level's disposal: the list keeps room for each one made.
void Entity_Vehicle::OnCreate() {
    Entity::OnCreate();
    LevelAdjustor::LevelDisposed.ExpectListener();
}

// Gives back the room reserved in OnCreate; the two calls must stay paired.
void Entity_Vehicle::OnDestroy() { LevelAdjustor::LevelDisposed.ForgetExpectedListener(); }

void Entity_Vehicle::OnEnable() {
    Entity::OnEnable();
    // Taken off first, so that a vehicle enabled twice without being disabled listens once.
    LevelAdjustor::LevelDisposed.Remove(*this, &Entity_Vehicle::OnLevelDisposed);
    LevelAdjustor::LevelDisposed.Add(*this, &Entity_Vehicle::OnLevelDisposed);
    SetVehicle();
    // Raised after SetVehicle, so that listeners see the vehicle already set up. The first
    // enabling raises nothing, as the flag starts false.
    if (backInPool_) {
        backInPool_ = false;
        Reused.Raise(*this);
    }
}

void Entity_Vehicle::OnDisable() {
    Entity::OnDisable();
    LevelAdjustor::LevelDisposed.Remove(*this, &Entity_Vehicle::OnLevelDisposed);
}

// Stops listening by itself rather than relying on OnDisable: without a PoolManager, DestroyEntity
// returns early and does not give the vehicle back.
void Entity_Vehicle::OnLevelDisposed() {
    LevelAdjustor::LevelDisposed.Remove(*this, &Entity_Vehicle::OnLevelDisposed);
    DestroyEntity();
}

void Entity_Vehicle::SetVehicle() {
    if (engine::WorldText* label = _levelText.Get()) {
        if (!mergeData)
            problems_.Report(NoMergeData, this, [&] {
                return std::string("The vehicle '" + name() + "' has no mergeData; it shows level 0");
            });
        label->text(std::to_string(Level()));
    }
    if (engine::Transform* model = _gfx.Get()) _gfxDefaultRotation = model->localRotation();
    _transformDefaultRotation = transform().localRotation();
    if (engine::Transform* model = _gfx.Get()) model->localScale(_defaultScale);
    // All three controllers come back on, whatever state the vehicle left play in.
    MergeAndMovement(true);
}

void Entity_Vehicle::MergeAndMovement(bool activate) {
    SetEnabled(mergeController.Get(), activate);
    SetEnabled(movementController.Get(), activate);
    SetEnabled(inputController.Get(), activate);
}

void Entity_Vehicle::StartCrushMode() {
    if (engine::Transform* model = _gfx.Get()) model->rotation(HalfTurn);
    const GridBox* laneCell = currentGridBox.Get();
    // The cell or its slot may be missing. The vehicle then keeps its rotation, the problem is
    // reported and the run still starts.
    if (const Slot* laneSlot = laneCell ? laneCell->slot.Get() : nullptr) {
        transform().localRotation(laneSlot->transform().rotation());
    } else {
        problems_.Report(NoCell, this, [&] {
            return std::string("The vehicle '" + name() + "' entered crush mode on no lane cell with a slot");
        });
    }
    SetEnabled(_lineMovement.Get(), true);
    sceneObject().tag(VehicleTag);
    if (engine::Collider* body = _collider.Get()) body->isTrigger(false);
    LaneRunStarted.Raise(*this);
}

void Entity_Vehicle::DestroyEntity() {
    // Tweens are stopped first, as one still running could change the transform again after the
    // reset.
    engine::Tweens::KillAll(transform());
    sceneObject().tag(PooledTag);
    if (engine::Collider* body = _collider.Get()) body->isTrigger(true);
    SetEnabled(_lineMovement.Get(), false);
    if (engine::Transform* model = _gfx.Get()) model->localRotation(_gfxDefaultRotation);
    transform().localRotation(_transformDefaultRotation);
    Pool::PoolManager* pools = Pool::PoolManager::Instance();
    // Without a pool the vehicle is reset but not given back, and backInPool_ is not set, so the
    // next enabling does not count as a reuse on this account.
    if (!pools) {
        problems_.Report(NoPool, this, [&] {
            return std::string("There is no PoolManager to give the vehicle '" + name() + "' back to");
        });
        return;
    }
    pools->ReturnComponentObjectToPool<Entity>(PoolItemType(), *this);
    backInPool_ = true;
}

ENGINE_DESCRIBE(Entity_Vehicle, self, fields) {
    self.Entity::Describe(fields);
    fields("_gfx", self._gfx)("_lineMovement", self._lineMovement)("_collider", self._collider)(
        "_levelText", self._levelText)("_defaultScale", self._defaultScale);
}

}  // namespace game
