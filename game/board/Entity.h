#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/EntityType.h"

namespace game {

class GridBox;

// An item on the board that the player can pick up, drag, drop and merge.
class Entity : public engine::Behaviour {
public:
    EntityType type = EntityType::Vehicle_1;

    engine::BindableEvent<> OnEntitySelected;
    engine::BindableEvent<> OnEntityReleased;
    engine::BindableEvent<Entity&, Entity&> OnEntityMerged;
    engine::BindableEvent<GridBox&> OnEntityMoved;
    engine::BindableEvent<Entity&> OnEntityDestroyed;

    // The cell the item stands on or, while it is dragged, the cell it came from.
    engine::Ref<GridBox> currentGridBox;
    bool mergeable = false;
    bool moveable = true;

    bool Mergeable() const { return mergeable; }
    bool Moveable() const { return moveable; }

    void Describe(engine::Fields& fields) override;
};

}  // namespace game
