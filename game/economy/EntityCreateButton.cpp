/*
 * Gives the price button a board to buy on: the entity controller decides both whether another
 * entity may be made and whether a purchase has happened.
 */
#include "game/economy/EntityCreateButton.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(EntityCreateButton);

void EntityCreateButton::ChangeEntityLevel(std::int32_t level) {
    _startLevel = level;
    if (isActiveAndEnabled()) CanUpdateButton();
}

bool EntityCreateButton::CanEnable() {
    const EntityController* controller = _entityController.Get();
    // A missing controller is treated like a reached limit, so the button shows "Max".
    if (controller && !controller->OnLimit()) return true;
    ShowPriceText(MaxText);
    return false;
}

bool EntityCreateButton::OnMoneyAfford() {
    EntityController* controller = _entityController.Get();
    return controller && controller->CreateEntity();
}

ENGINE_DESCRIBE(EntityCreateButton, self, fields) {
    self.ButtonPriceUpdater::Describe(fields);
    fields("_entityController", self._entityController);
}

}  // namespace game
