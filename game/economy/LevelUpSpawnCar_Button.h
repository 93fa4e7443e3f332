#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/ButtonPriceUpdater.h"

namespace game {

class ChangeSpawnEntity;
class EntityCreateButton;

// The upgrade button: each press raises, for good, the level of the vehicles the buy button
// creates. Its step is the current spawn level, kept in the stored setting "CarSpawnLevel"; its
// price list holds the price of upgrading from each level to the next.
class LevelUpSpawnCar_Button : public ButtonPriceUpdater {
public:
    static constexpr const char* CarSpawnLevelKey = "CarSpawnLevel";

    engine::Ref<EntityCreateButton> _vehicleCreateButton;
    engine::Ref<ChangeSpawnEntity> _changeSpawnEntity;
    engine::Ref<engine::Image> _newCarImage;
    // One picture per vehicle level, 0 = the first.
    std::vector<engine::Ref<engine::Sprite>> _carsSprites;
    engine::Ref<engine::Text> _currentValue;
    engine::Ref<engine::Text> _nextValue;

    // The stored spawn level, within the vehicle levels.
    static std::int32_t StoredSpawnLevel();

    bool CanUpdateButton() override;

    void OnCreate() override;
    ENGINE_FIELDS;

protected:
    bool OnMoneyAfford() override;
    bool CanEnable() override { return true; }

private:
    void ApplySpawnLevel();
    void ShowValues();
};

}  // namespace game
