/*
 * Keeps a purchase button in step with the money in a container: the price at _startLevel supplies
 * the text, and whether it can be afforded decides if the button is active. CanUpdateButton makes
 * that decision on enabling, whenever the container raises OnMoneyChanged, and after a press that
 * was not ignored. Press handling and refreshing share _disabled, which Activate and Disable
 * change together with the button's face and its interactable state.
 */
#include "game/economy/ButtonPriceUpdater.h"

#include <string>

#include "game/economy/CoinSource.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(ButtonPriceUpdater);

void ButtonPriceUpdater::OnEnable() {
    if (engine::Button* button = _button.Get()) {
        clickListener_ = button->onClick.Add(*this, [this] { OnButtonPressed(); });
        // Remembers the button actually subscribed to, so OnDisable detaches from that one even if
        // _button has been reassigned since.
        listenedButton_ = button;
    }
    if (engine::Image* icon = _priceIconImage.Get()) {
        if (const CollectableModel* currency = _price.Get()) icon->sprite(currency->Image());
    }
    CanUpdateButton();
    if (CurrencyContainer* container = _currencyContainer.Get()) {
        moneyListener_ = container->OnMoneyChanged.Add(*this, [this] { CanUpdateButton(); });
        listenedContainer_ = container;
    }
}

void ButtonPriceUpdater::OnDisable() {
    if (engine::Button* button = listenedButton_.Get()) button->onClick.Remove(clickListener_);
    if (CurrencyContainer* container = listenedContainer_.Get()) container->OnMoneyChanged.Remove(moneyListener_);
    listenedButton_ = nullptr;
    listenedContainer_ = nullptr;
}

std::int32_t ButtonPriceUpdater::GetMaxLevel() const {
    const PriceListModel* list = _priceList.Get();
    // Without a list, -1 puts every start level from 0 upwards past the end.
    return list ? list->GetMaxLevel() : -1;
}

std::int32_t ButtonPriceUpdater::GetPrice(std::int32_t step) const {
    const PriceListModel* list = _priceList.Get();
    return list ? list->GetPrice(step) : 0;
}

std::int32_t ButtonPriceUpdater::GetCurrentPrice() const {
    // The last level still has a price: with a maximum of 5, _startLevel 5 is looked up and 6
    // gives -1.
    return GetMaxLevel() < _startLevel ? -1 : GetPrice(_startLevel);
}

void ButtonPriceUpdater::ShowPriceText(const char* text) {
    if (engine::Text* priceText = _priceText.Get()) priceText->text(text);
}

// True only when this call turns a disabled button active; an active button that stays affordable
// gives false, as does one that ends up disabled.
bool ButtonPriceUpdater::CanUpdateButton() {
    if (CanEnable()) {
        if (GetMaxLevel() < _startLevel) {
            ShowPriceText(MaxText);
        } else {
            const std::int32_t price = GetPrice(_startLevel);
            if (engine::Text* priceText = _priceText.Get()) priceText->text(std::to_string(price));
            CurrencyContainer* container = _currencyContainer.Get();
            if (container && container->CanAfford(price)) {
                if (!_disabled) return false;  // an active button keeps its face
                Activate();
                return true;
            }
        }
    }
    Disable();
    return false;
}

void ButtonPriceUpdater::OnButtonPressed() {
    if (_disabled) return;
    // A step past the list has no price; the refresh below shows "Max" and disables the button.
    if (GetMaxLevel() >= _startLevel) {
        const std::int32_t price = GetPrice(_startLevel);
        CurrencyContainer* container = _currencyContainer.Get();
        // OnMoneyAfford stands last so that it runs only once the price is covered; if it returns
        // false, no coins are taken.
        if (container && container->CanAfford(price) && OnMoneyAfford()) {
            // A named local lives until the block ends and so spans RemoveCoin; an unnamed
            // temporary would be destroyed before it.
            const CoinSource source(dynamic_cast<const LevelUpSpawnCar_Button*>(this) ? CoinSourceKind::Upgrade
                                                                                   : CoinSourceKind::Purchase);
            container->RemoveCoin(price);
        }
    }
    CanUpdateButton();
}

void ButtonPriceUpdater::Disable() {
    _disabled = true;
    if (engine::Image* face = _buttonImage.Get()) face->sprite(_buttonDisabledImage.Get());
    if (engine::Button* button = _button.Get()) button->interactable(false);
}

void ButtonPriceUpdater::Activate() {
    _disabled = false;
    if (engine::Image* face = _buttonImage.Get()) face->sprite(_buttonActiveImage.Get());
    if (engine::Button* button = _button.Get()) button->interactable(true);
}

ENGINE_DESCRIBE(ButtonPriceUpdater, self, fields) {
    fields("_price", self._price)("_priceList", self._priceList)("_priceText", self._priceText)("_priceIconImage", self._priceIconImage)(
        "_buttonImage", self._buttonImage)("_currencyContainer", self._currencyContainer)("_buttonDisabledImage",
                                                                                self._buttonDisabledImage)(
        "_buttonActiveImage", self._buttonActiveImage)("_button", self._button)("_startLevel", self._startLevel);
}

}  // namespace game
