/*
 * Turns the press and release of an input controller into the item's own selected and released
 * events while the item is enabled. OnEnable adds the two handlers and remembers which input they
 * went to, and OnDisable takes them off again. Each enabling also starts a new life number, by
 * which a list can recognise a reused item.
 */
#include "game/board/Entity.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/board/EntityMergeController.h"
#include "game/board/EntityMovementController.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/board/MergeData.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"

namespace game {

ENGINE_REGISTER_TYPE(Entity);

namespace {
[[maybe_unused]] const bool pooled = Pool::PoolCreateController::RegisterPoolClass<Entity>(Pool::PoolClasses::Entity);
}  // namespace

// The enumerator's name serves as the pool key: type Vehicle_3, value 2, gives "Vehicle_3".
// Renaming an enumerator therefore changes the pool that a merge product is requested from.
std::string_view Entity::PoolItemType() const { return EngineEnumInfo(type).NameOf(static_cast<int>(type)); }

void Entity::OnCreate() {
    // The board's controllers listen to every entity they list, and a tutorial to the one it
    // teaches with: room for them now, when the entity is made, so that buying, merging and the
    // lessons allocate nothing.
    OnEntitySelected.Reserve(ListenerRoom);
    OnEntityReleased.Reserve(ListenerRoom);
    OnEntityDestroyed.Reserve(ListenerRoom);
    OnEntityMerged.Reserve(ListenerRoom);
}

bool Entity::CanBePickedUp() const {
    const InputController* input = inputController.Get();
    return isActiveAndEnabled() && input && input->isActiveAndEnabled();
}

void Entity::OnEnable() {
    // Counted before the input check, so that an item without an input starts a new life too. The
    // first enabling gives 1, which leaves 0 free for EntityController to mark an unknown life.
    ++lifeNumber_;
    InputController* input = inputController.Get();
    if (!input) {
        missingInput_.Report(
            this, [&] { return "The item '" + name() + "' has no inputController; it cannot be picked up"; });
        return;
    }
    input->onMouseDownDelegate.Add(*this, &Entity::OnDragStarted);
    input->onMouseUpDelegate.Add(*this, &Entity::OnDragStopped);
    wiredInput_ = input;
}

void Entity::OnDisable() {
    // Null when OnEnable found no input, and then there is nothing to take off.
    if (InputController* input = wiredInput_.Get()) {
        input->onMouseDownDelegate.Remove(*this, &Entity::OnDragStarted);
        input->onMouseUpDelegate.Remove(*this, &Entity::OnDragStopped);
    }
    wiredInput_ = nullptr;
}

void Entity::OnDragStarted() { OnEntitySelected.Invoke(); }

void Entity::OnDragStopped() { OnEntityReleased.Invoke(); }

ENGINE_DESCRIBE(Entity, self, fields) {
    fields("type", self.type)("OnEntitySelected", self.OnEntitySelected)("OnEntityReleased", self.OnEntityReleased)(
        "OnEntityMerged", self.OnEntityMerged)("OnEntityMoved", self.OnEntityMoved)(
        "OnEntityDestroyed", self.OnEntityDestroyed)("inputController", self.inputController)(
        "mergeable", self.mergeable)("moveable", self.moveable)("movementController", self.movementController)(
        "mergeData", self.mergeData)("mergeController", self.mergeController);
}

}  // namespace game
