#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinSource.h"
#include "game/economy/CollectableModel.h"

namespace game {

// An on-screen counter of one currency. The balance is kept in the stored settings under the
// currency's id and copied in `totalCoin`; a change shows as a short count on the text.
class CurrencyContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<CollectableModel> _collectable;
    engine::Ref<engine::Image> _currencyImage;
    // True: each level starts this currency from zero; false: it carries over.
    bool _clearOnLevel = false;

    // Raised by AddCoin and RemoveCoin as soon as the balance has changed.
    engine::Event<> OnMoneyChanged;
    // Every change made by AddCoin and RemoveCoin, of any counter, with the change and where the
    // coins came from (see CoinSource); for traces and tools, the game does not listen.
    static inline engine::Event<CurrencyContainer&, std::int32_t, CoinSourceKind> CoinsChanged;

    // The balance as last read or written.
    std::int32_t totalCoin = 0;

    std::int32_t TotalCoin() const { return totalCoin; }
    // Sets the balance outright: no count, no event.
    void SetCoin(std::int32_t _money);
    // The level's start: the larger of the carried balance (zero when cleared on level) and
    // `_startMoney`. No event.
    void SetStartCollectable(std::int32_t _startMoney);
    // Changes the balance at once, tells the listeners, and counts the text towards it over five
    // physics steps. `Completed` runs when the text has settled.
    void AddCoin(std::int32_t coin, std::function<void()> Completed = {});
    void RemoveCoin(std::int32_t coin);
    // Re-reads the stored balance (another counter of the same currency may have changed it).
    bool CanAfford(std::int32_t amount);

    ENGINE_FIELDS;

private:
    engine::Routine StartCountAnim(std::int32_t addedCoin, std::function<void()> Completed);

    void ChangeBalance(std::int32_t addedCoin);
    std::int32_t StoredBalance() const;
    void StoreBalance() const;
    void ShowAmount(std::int64_t amount);
    void ShowIcon();
    const CollectableModel* Currency() const;

    // Each missing editor link is reported once per container.
    enum Missing : std::uint8_t { MissingCurrency = 1, MissingText = 2, MissingImage = 4 };
    void ReportOnce(Missing what, const char* message) const;
    mutable std::uint8_t reported_ = 0;
};

}  // namespace game
