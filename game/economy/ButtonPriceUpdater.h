#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/PriceListModel.h"

namespace game {

// A button that sells one step at a time from a price list: it shows the price of the current
// step (or "Max"), greys itself out while the player cannot afford it or there is nothing left to
// sell, and charges the price when the purchase goes through.
class ButtonPriceUpdater : public engine::Behaviour {
public:
    static constexpr const char* MaxText = "Max";

    engine::Ref<CollectableModel> _price;
    engine::Ref<PriceListModel> _priceList;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Image> _priceIconImage;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<CurrencyContainer> _currencyContainer;
    engine::Ref<engine::Sprite> _buttonDisabledImage;
    engine::Ref<engine::Sprite> _buttonActiveImage;
    engine::Ref<engine::Button> _button;
    // The current step: what the next press buys.
    std::int32_t _startLevel = 0;

    // The click handler.
    void OnButtonPressed();
    // Refreshes the price text and the enabled look; true only when this call switched the button
    // from disabled to active.
    virtual bool CanUpdateButton();
    // -1 past the last step, else the price of the current step.
    std::int32_t GetCurrentPrice() const;
    bool IsDisabled() const { return _disabled; }

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

protected:
    // The purchase itself; answers whether it happened.
    virtual bool OnMoneyAfford() = 0;
    // Whether there is anything to sell.
    virtual bool CanEnable() = 0;

    std::int32_t GetMaxLevel() const;
    std::int32_t GetPrice(std::int32_t step) const;
    void ShowPriceText(const char* text);

private:
    void Disable();
    void Activate();

    bool _disabled = false;
    engine::ListenerToken clickListener_ = 0;
    engine::ListenerToken moneyListener_ = 0;
    engine::Ref<engine::Button> listenedButton_;
    engine::Ref<CurrencyContainer> listenedContainer_;
};

}  // namespace game
