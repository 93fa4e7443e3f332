#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/board/EntityController.h"
#include "game/economy/ButtonPriceUpdater.h"
#include "game/economy/CurrencyContainer.h"
#include "game/tutorial/TutorialBase.h"

namespace game {

// Teaches buying: a second after it starts it points at the purchase button and, when the player
// cannot afford the price, gives the missing coins; it ends once the controller lists more than
// `index` vehicles, handing the newest one to the next step.
class BuyTutorial : public TutorialBase {
public:
    engine::Ref<EntityController> _entityController;
    engine::Ref<ButtonPriceUpdater> _button;
    engine::Ref<CurrencyContainer> _coins;
    std::int32_t index = 0;

    void OnEnable() override;
    ENGINE_FIELDS;

private:
    engine::Routine Buy();
    // Where the click hint points: the button's own interface object, as a screen point.
    glm::vec3 ButtonPoint() const;
    bool Bought() const;
};

}  // namespace game
