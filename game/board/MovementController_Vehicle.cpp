#include "game/board/MovementController_Vehicle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace game {

ENGINE_REGISTER_TYPE(MovementController_Vehicle);

namespace {
// The object the pointer ray meets first within `distance` on `layers`.
engine::SceneObject* PointerHit(float distance, engine::LayerMask layers) {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!InputController::TryGetPointerRay(ray) || !engine::Physics::Raycast(ray, distance, layers, hit))
        return nullptr;
    const engine::Collider* collider = hit.collider.Get();
    return collider ? &collider->sceneObject() : nullptr;
}

// The object itself or its nearest parent tagged `tag`.
engine::SceneObject* TaggedSelfOrParent(engine::SceneObject& start, std::string_view tag) {
    for (engine::Transform* at = &start.transform(); at; at = at->parent()) {
        if (at->sceneObject().CompareTag(tag)) return &at->sceneObject();
    }
    return nullptr;
}
}  // namespace

Entity_Vehicle* MovementController_Vehicle::Vehicle() {
    auto* vehicle = dynamic_cast<Entity_Vehicle*>(_entity.Get());
    if (!vehicle) {
        notVehicle_.Report(this, [&] {
            return "The vehicle movement controller '" + name() +
                   "' moves no Entity_Vehicle; its releases stay on the board";
        });
    }
    return vehicle;
}

void MovementController_Vehicle::OnEntityDragged() {
    if (engine::SceneObject* surface = PointerHit(LaneDistance, _gameAreaLayer)) {
        if (engine::SceneObject* lane = TaggedSelfOrParent(*surface, LaneTag)) HighlightLane(*lane);
    }
    EntityMovementController::OnEntityDragged();
}

void MovementController_Vehicle::HighlightLane(engine::SceneObject& lane) {
    GridBox* current = _highlightedGrid.Get();
    if (current && &current->sceneObject() == &lane) return;
    if (current) current->Highlight(false);
    // Forgotten even when the new lane has no cell, so that coming back to the old lane lights it.
    _highlightedGrid = nullptr;
    if (GridBox* laneCell = lane.GetComponent<GridBox>()) {
        _highlightedGrid = laneCell;
        laneCell->Highlight(true);
    }
}

void MovementController_Vehicle::ClearHighlight() {
    if (GridBox* current = _highlightedGrid.Get()) current->Highlight(false);
    _highlightedGrid = nullptr;
}

GridBox* MovementController_Vehicle::LaneCellUnderPointer() const {
    // Screen-space interface has no colliders for the block layer to meet: ask the interface.
    if (engine::UIInput::IsPointerOverUI()) return nullptr;
    if (PointerHit(BlockDistance, _rayBlockLayer)) return nullptr;
    engine::SceneObject* surface = PointerHit(LaneDistance, _gameAreaLayer);
    return surface ? surface->GetComponentInParent<GridBox>() : nullptr;
}

void MovementController_Vehicle::OnEntityReleased() {
    ClearHighlight();
    GridBox* laneCell = LaneCellUnderPointer();
    Entity_Vehicle* vehicle = laneCell ? Vehicle() : nullptr;
    if (!vehicle) {
        EntityMovementController::OnEntityReleased();
        return;
    }
    // A lane cell takes any number of vehicles, so its slot is not tested.
    laneCell->PlaceItemOnSlot(*vehicle);
    vehicle->MergeAndMovement(false);
    vehicle->StartCrushMode();
}

ENGINE_DESCRIBE(MovementController_Vehicle, self, fields) {
    self.EntityMovementController::Describe(fields);
    fields("_gameAreaLayer", self._gameAreaLayer)("_rayBlockLayer", self._rayBlockLayer);
}

}  // namespace game
