/*
 * Runs the tutorial step that ends when its vehicle is merged. Set arms the step on a vehicle: it
 * records the life number, subscribes to selection and merging and shows the press hint. Selection
 * swaps that hint for the drag hint and listens for the release, after which CheckDrag either
 * finds the merge done or arms the same vehicle again. OnUpdate watches for the vehicle leaving
 * play and changes over through Rearm. The subscriptions sit on the vehicle, so they have to come
 * off it before Set runs again.
 */
#include "game/tutorial/MergeTutorial.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/tutorial/PointAnimationController.h"

namespace game {

ENGINE_REGISTER_TYPE(MergeTutorial);

// Null means the vehicle already held; CheckDrag passes it to start the step over.
void MergeTutorial::Set(Entity* entity) {
    if (entity) _currentEntity = entity;
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) {
        engine::Log::Error("The merge tutorial has no vehicle; it must be handed one by the step before it", this);
        return;
    }
    armedLife_ = vehicle->LifeNumber();
    vehicle->OnEntitySelected.Add(*this, &MergeTutorial::OnSelected);
    vehicle->OnEntityMerged.Add(*this, &MergeTutorial::OnMerged);
    engine::Log::Info("Merge tutorial Started", this);
    if (PointAnimationController* hints = Hints()) hints->SelectAnim(true, vehicle->transform().position());
}

void MergeTutorial::OnUpdate() {
    // Until the step before hands a vehicle over there is nothing to watch.
    if (VehicleInPlay() || (!_currentEntity.Get() && !lostVehicle_)) return;
    const EntityController* controller = _entityController.Get();
    Entity* next = controller ? controller->LastPickable(1) : nullptr;
    // With no replacement, Rearm(nullptr) runs once to hide the hints; after that both are null
    // and only the search repeats.
    if (next || _currentEntity.Get()) Rearm(next);
}

bool MergeTutorial::VehicleInPlay() const {
    const Entity* vehicle = _currentEntity.Get();
    // The life number tells a vehicle that has come back from its pool from the one the step was
    // armed on, though both are the same object.
    return vehicle && vehicle->CanBePickedUp() && vehicle->LifeNumber() == armedLife_;
}

void MergeTutorial::Rearm(Entity* next) {
    if (Entity* left = _currentEntity.Get()) {
        left->OnEntitySelected.Remove(*this, &MergeTutorial::OnSelected);
        left->OnEntityMerged.Remove(*this, &MergeTutorial::OnMerged);
        left->OnEntityReleased.Remove(*this, &MergeTutorial::OnReleased);
        // The press hint must go off before Set shows it again: a hint already on would stay at
        // the old vehicle.
        HideBoardHints(left->transform().position());
    }
    _currentEntity = nullptr;
    _dragCompleted = false;
    lostVehicle_ = next == nullptr;
    if (next) Set(next);
}

Entity* MergeTutorial::Partner() const {
    const EntityController* controller = _entityController.Get();
    const Entity* vehicle = _currentEntity.Get();
    if (!controller || !vehicle) return nullptr;
    // Entries before the vehicle that have left play (sent down a lane, merged away) cannot be
    // dragged onto; the partner is the nearest one before it that can.
    const auto& list = controller->entityList;
    // Entry 0 has nothing before it, so the search starts at 1. In a list A, B, C with C as the
    // vehicle and B out of play, `before` runs 2, 1 and A is returned.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].Get() != vehicle) continue;
        for (std::size_t before = i; before > 0; --before) {
            Entity* candidate = list[before - 1].Get();
            if (candidate && candidate->CanBePickedUp()) return candidate;
        }
        return nullptr;
    }
    return nullptr;
}

glm::vec3 MergeTutorial::PartnerPosition(const Entity& vehicle) const {
    const Entity* partner = Partner();
    return partner ? partner->transform().position() : vehicle.transform().position();
}

void MergeTutorial::OnSelected() {
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) return;
    engine::Log::Info("Merge tutorial Selected", this);
    _dragCompleted = false;
    const glm::vec3 from = vehicle->transform().position();
    if (PointAnimationController* hints = Hints()) {
        hints->SelectAnim(false, from);
        hints->SwipeAnim(true, from, PartnerPosition(*vehicle));
    }
    vehicle->OnEntitySelected.Remove(*this, &MergeTutorial::OnSelected);
    vehicle->OnEntityReleased.Add(*this, &MergeTutorial::OnReleased);
}

void MergeTutorial::OnMerged(Entity&, Entity& product) {
    // Set first, so that a CheckDrag already waiting on the release ends without arming the step
    // again.
    _dragCompleted = true;
    engine::Log::Info("Merge tutorial completed", this);
    const glm::vec3 at = product.transform().position();
    HideBoardHints(at);
    if (Entity* vehicle = _currentEntity.Get()) {
        vehicle->OnEntitySelected.Remove(*this, &MergeTutorial::OnSelected);
        vehicle->OnEntityMerged.Remove(*this, &MergeTutorial::OnMerged);
        vehicle->OnEntityReleased.Remove(*this, &MergeTutorial::OnReleased);
    }
    NextTutorial(&product);
}

void MergeTutorial::OnReleased() { StartRoutine(CheckDrag()); }

// As for the move step: a merge raised by the same release arrives within one physics step.
engine::Routine MergeTutorial::CheckDrag() {
    co_await engine::NextPhysicsStep{};
    if (_dragCompleted) co_return;
    Entity* vehicle = _currentEntity.Get();
    if (!vehicle) co_return;
    engine::Log::Info("Merge tutorial Swipe Cancelled", this);
    vehicle->OnEntityReleased.Remove(*this, &MergeTutorial::OnReleased);
    // Set subscribes to merging again, so the old subscription goes first.
    vehicle->OnEntityMerged.Remove(*this, &MergeTutorial::OnMerged);
    const glm::vec3 at = vehicle->transform().position();
    if (PointAnimationController* hints = Hints()) hints->SwipeAnim(false, at, PartnerPosition(*vehicle));
    Set(nullptr);
}

ENGINE_DESCRIBE(MergeTutorial, self, fields) {
    self.TutorialBase::Describe(fields);
    fields("_entityController", self._entityController);
}

}  // namespace game
