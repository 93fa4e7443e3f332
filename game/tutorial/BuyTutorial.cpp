/*
 * Runs the buying step of the tutorial as one routine, started on enable: pause, show the hint,
 * top up the coins, wait for the purchase, hide the hint, hand on the newest entity. The top-up
 * has to come before the wait, since a player short of coins could otherwise be stuck there. A
 * missing button or coin counter costs only the top-up, and the routine still goes on to wait.
 */
#include "game/tutorial/BuyTutorial.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "game/board/Entity.h"
#include "game/runtime/WaitPool.h"
#include "game/tutorial/PointAnimationController.h"

namespace game {

ENGINE_REGISTER_TYPE(BuyTutorial);

namespace {
constexpr float SecondsBeforeHint = 1.0f;
}  // namespace

void BuyTutorial::OnEnable() {
    engine::Log::Info("Buy tutorial Started", this);
    StartRoutine(Buy());
    TutorialBase::OnEnable();
}

glm::vec3 BuyTutorial::ButtonPoint() const {
    const ButtonPriceUpdater* button = _button.Get();
    if (!button) return glm::vec3(0.0f);
    if (const engine::Button* ui = button->_button.Get()) return ui->transform().position();
    return button->transform().position();
}

bool BuyTutorial::Bought() const {
    const EntityController* controller = _entityController.Get();
    // With index 0 the first entity is enough; with 2 it takes three. A missing controller counts
    // as not bought, so the wait goes on.
    return controller && controller->EntityCount() > index;
}

engine::Routine BuyTutorial::Buy() {
    co_await WaitPool::Wait(SecondsBeforeHint);
    if (PointAnimationController* hints = Hints()) hints->ClickAnim(true, ButtonPoint());
    ButtonPriceUpdater* button = _button.Get();
    CurrencyContainer* coins = _coins.Get();
    if (button && coins) {
        const std::int32_t price = button->GetCurrentPrice();
        const std::int32_t total = coins->TotalCoin();
        // -1: nothing left to sell, so nothing to pay for.
        if (price != -1 && total < price) coins->AddCoin(price - total);
    } else {
        engine::Log::Error("The buy tutorial needs its purchase button and coin counter to top up the coins", this);
    }
    // Tests the entity count, not a click, so a purchase made during the opening pause counts too.
    co_await engine::Until([this] { return Bought(); });
    engine::Log::Info("Buy tutorial Completed", this);
    if (PointAnimationController* hints = Hints()) hints->ClickAnim(false, ButtonPoint());
    const EntityController* controller = _entityController.Get();
    Entity* newest = controller && !controller->entityList.empty() ? controller->entityList.back().Get() : nullptr;
    NextTutorial(newest);
}

ENGINE_DESCRIBE(BuyTutorial, self, fields) {
    self.TutorialBase::Describe(fields);
    fields("_entityController", self._entityController)("_button", self._button)("_coins", self._coins)(
        "index", self.index);
}

}  // namespace game
