/*
 * Runs the tutorial step that ends when its vehicle is placed on a cell. Enabling it takes the
 * controller's first vehicle and arms it through Set, which listens for selection and shows the
 * press hint. OnSelected shows the drag hint and starts listening for a placement and a release.
 * OnMoved then passes the vehicle to the next step, while a release without a placement leads
 * through CheckDrag back to Set. OnUpdate replaces a vehicle that has left play.
 */
#include "game/tutorial/MoveTutorial.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/tutorial/PointAnimationController.h"

namespace game {

ENGINE_REGISTER_TYPE(MoveTutorial);

void MoveTutorial::OnEnable() {
    TutorialBase::OnEnable();
    const VehicleController* vehicles = _vehicleController.Get();
    Entity* first = vehicles && !vehicles->entityList.empty() ? vehicles->entityList.front().Get() : nullptr;
    if (!first) engine::Log::Error("The move tutorial starts without a vehicle to move", this);
    Set(first);
}

// A null entity arms the vehicle already held, as CheckDrag needs; with none held nothing is
// subscribed and OnUpdate goes on looking.
void MoveTutorial::Set(Entity* entity) {
    if (entity) _currentEntity = entity;
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) return;
    armedLife_ = vehicle->LifeNumber();
    vehicle->OnEntitySelected.Add(*this, &MoveTutorial::OnSelected);
    engine::Log::Info("Move tutorial Started", this);
    if (PointAnimationController* hints = Hints()) hints->SelectAnim(true, vehicle->transform().position());
}

void MoveTutorial::OnUpdate() {
    if (VehicleInPlay()) return;
    const VehicleController* vehicles = _vehicleController.Get();
    Entity* next = vehicles ? vehicles->FirstPickable() : nullptr;
    // With neither a vehicle held nor one to take, Rearm has nothing to do, so it is skipped until
    // FirstPickable finds one.
    if (next || _currentEntity.Get()) Rearm(next);
}

bool MoveTutorial::VehicleInPlay() const {
    const Entity* vehicle = _currentEntity.Get();
    return vehicle && vehicle->CanBePickedUp() && vehicle->LifeNumber() == armedLife_;
}

void MoveTutorial::Rearm(Entity* next) {
    if (Entity* left = _currentEntity.Get()) {
        left->OnEntitySelected.Remove(*this, &MoveTutorial::OnSelected);
        left->OnEntityMoved.Remove(*this, &MoveTutorial::OnMoved);
        left->OnEntityReleased.Remove(*this, &MoveTutorial::OnReleased);
        HideBoardHints(left->transform().position());
    }
    _currentEntity = nullptr;
    _dragCompleted = false;
    if (next) Set(next);
}

void MoveTutorial::OnSelected() {
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) return;
    engine::Log::Info("Move tutorial Selected", this);
    _dragCompleted = false;
    const glm::vec3 from = vehicle->transform().position();
    const GridBox* target = _targetGridBox.Get();
    if (PointAnimationController* hints = Hints()) {
        hints->SelectAnim(false, from);
        // Without a target cell the drag hint starts and ends at the vehicle.
        hints->SwipeAnim(true, from, target ? target->transform().position() : from);
    }
    // Placements count only from the press on, so one that happens before the player selects the
    // vehicle does not complete the step.
    vehicle->OnEntityMoved.Add(*this, &MoveTutorial::OnMoved);
    vehicle->OnEntitySelected.Remove(*this, &MoveTutorial::OnSelected);
    vehicle->OnEntityReleased.Add(*this, &MoveTutorial::OnReleased);
}

void MoveTutorial::OnMoved(GridBox&) {
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) return;
    const glm::vec3 at = vehicle->transform().position();
    if (PointAnimationController* hints = Hints()) hints->SwipeAnim(false, at, at);
    engine::Log::Info("Move tutorial Moved", this);
    _dragCompleted = true;
    vehicle->OnEntityMoved.Remove(*this, &MoveTutorial::OnMoved);
    // If the placement comes before the release, this keeps CheckDrag from starting; if it comes
    // after, the flag set above ends the waiting CheckDrag.
    vehicle->OnEntityReleased.Remove(*this, &MoveTutorial::OnReleased);
    NextTutorial(vehicle);
}

void MoveTutorial::OnReleased() { StartRoutine(CheckDrag()); }

// The release's own outcome (a placement or a merge) arrives in the same callbacks, in either
// order; one physics step later it is known whether the drag did what the step asked.
engine::Routine MoveTutorial::CheckDrag() {
    co_await engine::NextPhysicsStep{};
    if (_dragCompleted) co_return;
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) co_return;
    vehicle->OnEntityReleased.Remove(*this, &MoveTutorial::OnReleased);
    vehicle->OnEntityMoved.Remove(*this, &MoveTutorial::OnMoved);
    const glm::vec3 at = vehicle->transform().position();
    HideBoardHints(at);
    // OnSelected took its own subscription off, and Set puts it back on the same vehicle.
    Set(nullptr);
}

ENGINE_DESCRIBE(MoveTutorial, self, fields) {
    self.TutorialBase::Describe(fields);
    fields("_targetGridBox", self._targetGridBox)("_vehicleController", self._vehicleController);
}

}  // namespace game
