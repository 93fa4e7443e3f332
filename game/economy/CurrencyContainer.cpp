#include "game/economy/CurrencyContainer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/settings/StoredSettings.h"

namespace game {

ENGINE_REGISTER_TYPE(CurrencyContainer);

namespace {

constexpr int CountSteps = 5;
constexpr int CountDivisor = 10;

// Balances saturate instead of wrapping round: a counter never turns a fortune into a debt.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CurrencyContainer::SetCoin(std::int32_t _money) {
    totalCoin = _money;
    ShowIcon();
    StoreBalance();
    ShowAmount(totalCoin);
}

void CurrencyContainer::SetStartCollectable(std::int32_t _startMoney) {
    const std::int32_t carried = _clearOnLevel ? 0 : StoredBalance();
    totalCoin = std::max(carried, _startMoney);
    StoreBalance();
    ShowAmount(totalCoin);
    ShowIcon();
}

void CurrencyContainer::AddCoin(std::int32_t coin, std::function<void()> Completed) {
    if (isActiveAndEnabled()) {
        StartRoutine(StartCountAnim(coin, std::move(Completed)));
        return;
    }
    // A hidden counter cannot run its count, but the money must not be lost: change it at once.
    ChangeBalance(coin);
    ShowAmount(totalCoin);
    if (Completed) Completed();
}

void CurrencyContainer::RemoveCoin(std::int32_t coin) { AddCoin(Saturated(-static_cast<std::int64_t>(coin))); }

bool CurrencyContainer::CanAfford(std::int32_t amount) {
    totalCoin = StoredBalance();
    return totalCoin >= amount;
}

engine::Routine CurrencyContainer::StartCountAnim(std::int32_t addedCoin, std::function<void()> Completed) {
    std::int64_t shown = totalCoin;
    // The count steps by the change the balance took, which near its limits is less than asked.
    const std::int64_t applied = static_cast<std::int64_t>(Saturated(shown + addedCoin)) - shown;
    const std::int64_t step = applied / CountDivisor;  // truncated toward zero
    ChangeBalance(addedCoin);
    // Half of the change in five tenths, one per physics step, then the balance as it is by then.
    // The text never passes the balance, even when the balance moves back meanwhile.
    for (int i = 0; i < CountSteps; ++i) {
        shown += step;
        ShowAmount(step >= 0 ? std::min<std::int64_t>(shown, totalCoin) : std::max<std::int64_t>(shown, totalCoin));
        co_await engine::NextPhysicsStep{};
    }
    ShowAmount(totalCoin);
    if (Completed) Completed();
}

void CurrencyContainer::ChangeBalance(std::int32_t addedCoin) {
    totalCoin = Saturated(static_cast<std::int64_t>(totalCoin) + addedCoin);
    StoreBalance();
    OnMoneyChanged.Raise();
    CoinsChanged.Raise(*this, addedCoin, CoinSource::Current());
}

const CollectableModel* CurrencyContainer::Currency() const {
    const CollectableModel* currency = _collectable.Get();
    if (!currency) ReportOnce(MissingCurrency, "has no currency: its balance is not stored");
    return currency;
}

std::int32_t CurrencyContainer::StoredBalance() const {
    const CollectableModel* currency = Currency();
    return currency ? engine::StoredSettings::GetInt(currency->Id(), 0) : totalCoin;
}

void CurrencyContainer::StoreBalance() const {
    if (const CollectableModel* currency = Currency()) engine::StoredSettings::SetInt(currency->Id(), totalCoin);
}

void CurrencyContainer::ShowAmount(std::int64_t amount) {
    if (engine::Text* text = _text.Get()) {
        text->text(std::to_string(amount));
    } else {
        ReportOnce(MissingText, "has no text to show its amount");
    }
}

void CurrencyContainer::ShowIcon() {
    engine::Image* image = _currencyImage.Get();
    if (!image) {
        ReportOnce(MissingImage, "has no image to show its icon");
        return;
    }
    if (const CollectableModel* currency = Currency()) image->sprite(currency->Image());
}

void CurrencyContainer::ReportOnce(Missing what, const char* message) const {
    if (reported_ & what) return;
    reported_ |= what;
    engine::Log::Error("The currency counter '" + name() + "' " + message, this);
}

ENGINE_DESCRIBE(CurrencyContainer, self, fields) {
    fields("_text", self._text)("_collectable", self._collectable)("_currencyImage", self._currencyImage)("_clearOnLevel",
                                                                                             self._clearOnLevel);
}

}  // namespace game
