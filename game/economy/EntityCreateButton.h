#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/EntityController.h"
#include "game/economy/ButtonPriceUpdater.h"

namespace game {

// The buy button: each press places one new entity on the board. Its step is the level of the
// entities it creates, so its price list holds the price of one entity of each level.
class EntityCreateButton : public ButtonPriceUpdater {
public:
    engine::Ref<EntityController> _entityController;

    // Sets the step; a button already on screen shows the new price at once.
    void ChangeEntityLevel(std::int32_t level);

    ENGINE_FIELDS;

protected:
    bool OnMoneyAfford() override;
    // False, showing "Max", once the controller has made all the entities it may.
    bool CanEnable() override;
};

}  // namespace game
