/*
 * Carries an item through one drag by listening to the press, drag and release of its input. The
 * press frees the cell but leaves currentGridBox set, the drag moves the object, and the release
 * either hands over to the merge controller or places the item itself. That remembered cell is
 * what a failed drop falls back on, so the press must not clear it.
 */
#include "game/board/EntityMovementController.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/board/Entity.h"
#include "game/board/EntityMergeController.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"

namespace game {

ENGINE_REGISTER_TYPE(EntityMovementController);

InputController* EntityMovementController::EntityInput() {
    Entity* entity = _entity.Get();
    InputController* input = entity ? entity->inputController.Get() : nullptr;
    if (!input) {
        problems_.Report(MissingInput, this, [&] {
            return "The movement controller '" + name() + "' has no item with an inputController to follow";
        });
    }
    return input;
}

void EntityMovementController::OnStart() {
    InputController* input = EntityInput();
    // Leaving here keeps wiredInput_ null, so OnDestroy has nothing to remove.
    if (!input) return;
    input->onMouseUpDelegate.Add(*this, &EntityMovementController::OnEntityReleased);
    input->onMouseDownDelegate.Add(*this, &EntityMovementController::OnEntitySelected);
    input->onMouseDragDelegate.Add(*this, &EntityMovementController::OnEntityDragged);
    wiredInput_ = input;
}

void EntityMovementController::OnDestroy() {
    InputController* input = wiredInput_.Get();
    if (!input) return;
    input->onMouseUpDelegate.Remove(*this, &EntityMovementController::OnEntityReleased);
    input->onMouseDownDelegate.Remove(*this, &EntityMovementController::OnEntitySelected);
    input->onMouseDragDelegate.Remove(*this, &EntityMovementController::OnEntityDragged);
    wiredInput_ = nullptr;
}

void EntityMovementController::OnEntitySelected() {
    Entity* entity = _entity.Get();
    if (!entity) return;
    if (GridBox* cell = entity->currentGridBox.Get()) cell->RemoveItemFromSlot();
}

void EntityMovementController::OnEntityDragged() {
    InputController* input = EntityInput();
    if (!input) return;
    const glm::vec3 pointer = input->GetDragTransformPosition();
    engine::Transform& own = transform();
    // Only x and z follow the pointer: at height 0.5, a pointer at (3, 0, 4) moves the object to
    // (3, 0.5, 4). The transform moved is that of this controller's own object.
    own.position({pointer.x, own.position().y, pointer.z});
}

void EntityMovementController::OnEntityReleased() {
    Entity* entity = _entity.Get();
    if (!entity) return;
    if (entity->Mergeable()) {
        if (EntityMergeController* merge = entity->mergeController.Get()) {
            merge->DecideIfItemCanPlaceOnSlot();
            // The merge controller has settled the landing, so the placement below must not run as
            // well.
            return;
        }
        // After the report the item falls through and is placed like one that is not mergeable.
        problems_.Report(MissingMerge, entity,
                         [&] { return "The item '" + entity->name() + "' is mergeable but has no mergeController"; });
    }
    if (InputController* input = EntityInput()) {
        GridBox* under = input->GetGridBoxAtMousePosition();
        // A free cell replaces the remembered one; otherwise that stays. An item lifted from A and
        // let go over an occupied B still has A here, so the single placement below serves both
        // outcomes.
        if (under && under->slot && under->slot->isAvailable) entity->currentGridBox = under;
    }
    if (GridBox* cell = entity->currentGridBox.Get()) cell->PlaceItemOnSlot(*entity);
}

ENGINE_DESCRIBE(EntityMovementController, self, fields) { fields("_entity", self._entity); }

}  // namespace game
