#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/OnceReporter.h"
#include "game/board/Slot.h"

namespace game {

class Entity;

// One cell of the board (or a lane's entry cell).
class GridBox : public engine::Component {
public:
    engine::Ref<Slot> slot;
    // Shown while the cell is highlighted; may be absent.
    engine::Ref<engine::SceneObject> _highlight;

    // Puts the item on this cell without testing it first: an item coming back to the cell it
    // came from, a merge product and a lane's entry cell all go onto known cells.
    void PlaceItemOnSlot(Entity& item);
    // Frees the cell. The item keeps this cell as its currentGridBox, so a failed drop can put it
    // back.
    void RemoveItemFromSlot();
    void Highlight(bool open);

    // The cell's slot; none, reported once per cell, when the cell was built without one.
    Slot* SlotOrReport() const;

    ENGINE_FIELDS;

private:
    mutable engine::OnceReporter missingSlot_;
};

}  // namespace game
