/*
 * Keeps a cell's slot and the item standing on it in step. Placing moves the item, fills the slot
 * and records the cell in the item, while removing clears just the slot's side, so the two calls
 * are not exact opposites.
 */
#include "game/board/GridBox.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/board/Entity.h"

namespace game {

ENGINE_REGISTER_TYPE(GridBox);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<GridBox>("Highlight", &GridBox::Highlight);
    return true;
}();
}  // namespace

Slot* GridBox::SlotOrReport() const {
    Slot* found = slot.Get();
    if (!found) {
        missingSlot_.Report(this, [&] {
            return "The cell '" + name() + "' has no slot; it is never free and nothing can stand on it";
        });
    }
    return found;
}

// The cell the item came from is not freed here; the press does that beforehand through
// RemoveItemFromSlot.
void GridBox::PlaceItemOnSlot(Entity& item) {
    Slot* cellSlot = SlotOrReport();
    if (!cellSlot) return;
    item.transform().position(cellSlot->transform().position());
    cellSlot->PlacedItem = item;
    cellSlot->isAvailable = false;
    item.currentGridBox = *this;
    // Raised last, so that listeners find the position, the slot and currentGridBox already
    // updated.
    item.OnEntityMoved.Invoke(*this);
}

void GridBox::RemoveItemFromSlot() {
    Slot* cellSlot = SlotOrReport();
    if (!cellSlot) return;
    cellSlot->PlacedItem = nullptr;
    cellSlot->isAvailable = true;
}

void GridBox::Highlight(bool open) {
    if (engine::SceneObject* marker = _highlight.Get()) marker->SetActive(open);
}

ENGINE_DESCRIBE(GridBox, self, fields) { fields("slot", self.slot)("_highlight", self._highlight); }

}  // namespace game
