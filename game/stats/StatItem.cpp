/*
 * Labels one statistics row and later counts its number up on screen. Set prepares the texts, and
 * ChangeValue runs as a routine that waits one physics step after each number, so a counter of 3
 * takes three steps.
 */
#include "game/stats/StatItem.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"

namespace game {

ENGINE_REGISTER_TYPE(StatItem);

void StatItem::Set(std::string_view name) {
    std::string label(name);
    std::replace(label.begin(), label.end(), '_', ' ');
    engine::Text* itemName = _itemName.Get();
    engine::Text* valueText = _valueText.Get();
    if (!itemName || !valueText) {
        engine::Log::Error("The statistics row '" + label + "' is missing its name or value text", this);
    }
    if (itemName) itemName->text(std::move(label));
    if (valueText) valueText->text("0");
}

engine::Routine StatItem::ChangeValue(std::function<void()> OnComplated) {
    int shown = 0;
    // The counter is read again on each pass, so an item counted meanwhile is still shown. The
    // loop only climbs and relies on a counter of 0 or more.
    while (shown != counter) {
        ++shown;
        if (engine::Text* valueText = _valueText.Get()) valueText->text(std::to_string(shown));
        co_await engine::NextPhysicsStep{};
    }
    if (OnComplated) OnComplated();
}

ENGINE_DESCRIBE(StatItem, self, fields) { fields("_itemName", self._itemName)("_valueText", self._valueText); }

}  // namespace game
