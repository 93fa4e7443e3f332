#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/log/OnceReporter.h"
#include "game/board/EntityType.h"

namespace game {

class EntityMergeController;
class EntityMovementController;
class GridBox;
class InputController;
class MergeData;

// An item on the board that the player can pick up, drag, drop and merge. The item's input
// controller supplies the press, drag and release; its movement and merge controllers decide what
// they mean.
class Entity : public engine::Behaviour {
public:
    EntityType type = EntityType::Vehicle_1;

    engine::BindableEvent<> OnEntitySelected;
    engine::BindableEvent<> OnEntityReleased;
    // (merged item, product)
    engine::BindableEvent<Entity&, Entity&> OnEntityMerged;
    engine::BindableEvent<GridBox&> OnEntityMoved;
    engine::BindableEvent<Entity&> OnEntityDestroyed;

    engine::Ref<InputController> inputController;
    // The cell the item stands on or, while it is dragged, the cell it came from.
    engine::Ref<GridBox> currentGridBox;
    bool mergeable = false;
    bool moveable = true;
    engine::Ref<EntityMovementController> movementController;
    engine::Ref<MergeData> mergeData;
    engine::Ref<EntityMergeController> mergeController;

    bool Mergeable() const { return mergeable; }
    bool Moveable() const { return moveable; }
    // In play and taking presses: not in its pool, not driving down a lane.
    bool CanBePickedUp() const;

    // Grows by one each time the item is enabled (a pooled item: each time it is taken out), so that
    // whoever lists items can tell a new life of a reused item from a second announcement.
    unsigned LifeNumber() const { return lifeNumber_; }

    // The item type of the pool that holds items of this kind: the name of its `type`.
    std::string_view PoolItemType() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnDragStarted();
    virtual void OnDragStopped();
    // Takes the item out of play; a plain entity has nothing to do.
    virtual void DestroyEntity() {}

    ENGINE_FIELDS;

private:
    static constexpr std::size_t ListenerRoom = 4;

    // The input the handlers were added to, so that they come off the same one.
    engine::Ref<InputController> wiredInput_;
    unsigned lifeNumber_ = 0;
    engine::OnceReporter missingInput_;
};

}  // namespace game
