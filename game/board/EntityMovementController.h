#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/log/OnceReporter.h"

namespace game {

class Entity;
class InputController;

// Makes an item follow the pointer while it is dragged and decides where it lands when let go.
// It listens to the item's own input from before its first frame until it is destroyed.
class EntityMovementController : public engine::Behaviour {
public:
    engine::Ref<Entity> _entity;

    void OnStart() override;
    void OnDestroy() override;

    // Press: frees the item's cell; the item keeps it as currentGridBox to come back to.
    virtual void OnEntitySelected();
    // Each frame of the drag: the item follows the pointer on the board plane at its own height.
    virtual void OnEntityDragged();
    // Release: the merge rules for a mergeable item, otherwise a free cell under the pointer or back
    // to the cell it came from.
    virtual void OnEntityReleased();

    ENGINE_FIELDS;

protected:
    // The item's input controller; none, reported once, when the item has none.
    InputController* EntityInput();

private:
    engine::Ref<InputController> wiredInput_;
    enum Problem : unsigned { MissingInput = 1, MissingMerge = 2 };
    engine::OnceReporter problems_;
};

}  // namespace game
