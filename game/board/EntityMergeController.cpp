/*
 * Settles where a released item ends up: on a free cell, merged with the item under it, or back
 * home. The decision starts in the dragged item's controller and passes through its delegate to
 * TryToMerge, which hands over to the controller of the item dropped on. That controller compares
 * the merge data, makes the product, puts it on its own cell and retires both items. A refused
 * drop goes through PutBack, because the press has already freed the dragged item's cell.
 */
#include "game/board/EntityMergeController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/board/Entity.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/board/ItemType.h"
#include "game/board/MergeData.h"
#include "game/pool/PoolManager.h"
#include "game/stats/StatsManager.h"

namespace game {

ENGINE_REGISTER_TYPE(EntityMergeController);

void EntityMergeController::OnStart() {
    // The token is kept because OnDestroy removes the listener by it.
    mergeListener_ = itemDraggedToTargetDelegate.Add(*this, &EntityMergeController::TryToMerge);
}

void EntityMergeController::OnDestroy() {
    itemDraggedToTargetDelegate.Remove(mergeListener_);
    mergeListener_ = 0;
}

void EntityMergeController::DecideIfItemCanPlaceOnSlot() {
    Entity* item = _entity.Get();
    if (!item) {
        problems_.Report(NoEntity, this,
                         [&] { return std::string("The merge controller '" + name() + "' has no _entity to place"); });
        return;
    }
    // An item without an input is treated like a release outside the board: both leave the cell
    // null and send the item home.
    InputController* input = item->inputController.Get();
    GridBox* cell = input ? input->GetGridBoxAtMousePosition() : nullptr;
    if (!cell) {
        PutBack(*item);
        return;
    }
    // A cell without a slot fails this test as well and goes on to TryToMerge, which finds no
    // target there and puts the item back.
    const Slot* cellSlot = cell->slot.Get();
    if (cellSlot && cellSlot->isAvailable) {
        cell->PlaceItemOnSlot(*item);
        return;
    }
    // Nobody to decide (the controller has not started yet): the item must not be left hanging.
    if (!itemDraggedToTargetDelegate.HasListeners()) {
        PutBack(*item);
        return;
    }
    itemDraggedToTargetDelegate.Invoke(*cell, *item);
}

bool EntityMergeController::TryToMerge(GridBox& targetMergeBox, Entity& draggedItem) {
    const Slot* targetSlot = targetMergeBox.slot.Get();
    Entity* target = targetSlot ? targetSlot->PlacedItem.Get() : nullptr;
    // The comparison with the dragged item keeps an item from merging with itself should the slot
    // still name it.
    EntityMergeController* targetMerge = target && target != &draggedItem ? target->mergeController.Get() : nullptr;
    if (targetMerge && targetMerge->CheckIfMergeable(draggedItem)) return true;
    PutBack(draggedItem);
    return false;
}

bool EntityMergeController::CheckIfMergeable(Entity& draggedItem) {
    Entity* target = _entity.Get();
    if (!target) {
        problems_.Report(NoEntity, this, [&] {
            return std::string("The merge controller '" + name() + "' has no _entity to merge with");
        });
        return false;
    }
    const MergeData* targetData = target->mergeData.Get();
    const MergeData* draggedData = draggedItem.mergeData.Get();
    if (!targetData || !draggedData) {
        problems_.Report(NoMergeData, this, [&] {
            return std::string("'" + (targetData ? draggedItem.name() : target->name()) +
                               "' has no mergeData; it cannot merge");
        });
        return false;
    }
    MergeData* entry = CheckIfMergeableTypeIsAcceptable(*targetData, draggedData->ownType.Get());
    // Both conditions must hold: a level 2 item dropped on a level 1 item is refused even when the
    // table has a product for its kind.
    if (targetData->level != draggedData->level || !entry) return false;
    // If the merge cannot be finished, MergeAndChangeType puts the item back itself, so the true
    // returned here tells TryToMerge to leave the item alone.
    MergeAndChangeType(draggedItem, *entry);
    return true;
}

MergeData* EntityMergeController::CheckIfMergeableTypeIsAcceptable(const MergeData& mergeData,
                                                                   const ItemType* type) const {
    return mergeData.ProductFor(type);
}

void EntityMergeController::MergeAndChangeType(Entity& draggedItem, MergeData& upgradedMergeData) {
    Entity* target = _entity.Get();
    GridBox* cell = target ? target->currentGridBox.Get() : nullptr;
    if (!cell) {
        problems_.Report(NoCell, this, [&] {
            return std::string("The merge target of '" + name() + "' stands on no cell; the merge is skipped");
        });
        PutBack(draggedItem);
        return;
    }
    // Made first, so that a product that cannot be made leaves both items as they were.
    Entity* product = MakeProduct(upgradedMergeData);
    if (!product) {
        PutBack(draggedItem);
        return;
    }
    // Placing the product overwrites the target's entry in the slot, so the cell passes straight
    // from target to product without becoming free in between.
    cell->PlaceItemOnSlot(*product);
    // With the home cells cleared, a later PutBack of either item does nothing instead of taking a
    // cell it no longer holds.
    target->currentGridBox = nullptr;
    draggedItem.currentGridBox = nullptr;
    if (_pooling) {
        draggedItem.DestroyEntity();
        target->DestroyEntity();
    } else {
        engine::Destroy(draggedItem.sceneObject());
        engine::Destroy(target->sceneObject());
    }
    // Both removals are announced before the product, which gives EntityController its order. With
    // A dropped on B in the list A, B, C, the list shrinks to B, C, then to C, and the merge
    // events then append the product P, giving C, P.
    draggedItem.OnEntityDestroyed.Invoke(draggedItem);
    target->OnEntityDestroyed.Invoke(*target);
    target->OnEntityMerged.Invoke(*target, *product);
    // A controller that listens to both items hears of the product twice; its life number is
    // unchanged the second time, so Learn adds no second entry.
    draggedItem.OnEntityMerged.Invoke(draggedItem, *product);
    Merged.Raise(*target, draggedItem, *product);
    if (StatsManager* stats = StatsManager::Instance()) {
        stats->IncreaseStats(StatType::Merged_Vehicles);
    } else {
        problems_.Report(NoStats, this, [&] { return std::string("There is no StatsManager to count the merge in"); });
    }
}

Entity* EntityMergeController::MakeProduct(const MergeData& upgradedMergeData) {
    const Entity* skin = upgradedMergeData.skinTemplate.Get();
    if (!skin) {
        problems_.Report(NoProductTemplate, this, [&] {
            return std::string("The merge data '" + upgradedMergeData.name() + "' has no skinTemplate");
        });
        return nullptr;
    }
    // The clone starts at this controller's position with the identity rotation (w is 1);
    // PlaceItemOnSlot then moves it to the cell's slot.
    if (!_pooling) return &engine::Instantiate(*skin, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Pool::PoolManager* pools = Pool::PoolManager::Instance();
    if (!pools) {
        problems_.Report(NoProduct, this, [&] {
            return std::string("There is no PoolManager to take the merge product '" + skin->name() + "' from");
        });
        return nullptr;
    }
    // A missing pool is reported by the pool manager itself.
    return pools->GetObjectItem<Entity>(skin->PoolItemType());
}

void EntityMergeController::PutBack(Entity& item) {
    // PlaceItemOnSlot also marks the cell occupied again, which undoes the press. An item without
    // a home cell stays where it was released.
    if (GridBox* home = item.currentGridBox.Get()) home->PlaceItemOnSlot(item);
}

ENGINE_DESCRIBE(EntityMergeController, self, fields) { fields("_entity", self._entity)("_pooling", self._pooling); }

}  // namespace game
