#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// One row of the statistics screen and its count for the level.
class StatItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _itemName;
    engine::Ref<engine::Text> _valueText;
    // This level's count; starts at 0 in every copy of the level.
    int counter = 0;

    void AddValue() { ++counter; }
    // Labels the row with `name`, underscores shown as spaces, and shows "0".
    void Set(std::string_view name);
    // Counts the shown number up from 0 to `counter`, one per physics step, and calls back one
    // physics step after showing the last (at once when the counter is 0, leaving the "0").
    engine::Routine ChangeValue(std::function<void()> OnComplated = {});

    ENGINE_FIELDS;
};

}  // namespace game
