/*
 * Sells upgrades of the level at which vehicles are bought. The stored level is read at creation;
 * a purchase raises it by one, stores it and passes it to the buy button and the vehicle
 * controller, so that price and vehicle change together. A refresh of the button also updates the
 * level texts, which count from one while the stored level counts from zero.
 */
#include "game/economy/LevelUpSpawnCar_Button.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeOf.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/EntityType.h"
#include "game/economy/ChangeSpawnEntity.h"
#include "game/economy/EntityCreateButton.h"

namespace game {

ENGINE_REGISTER_TYPE(LevelUpSpawnCar_Button);

// A hand-edited value outside the vehicle levels still buys a vehicle that exists.
std::int32_t LevelUpSpawnCar_Button::StoredSpawnLevel() {
    const int topLevel = static_cast<int>(EngineEnumInfo(EntityType{}).Entries().size()) - 1;
    // An unset level reads as 0. With 10 vehicle levels, a stored 25 becomes 9 and a stored -3
    // becomes 0.
    return std::clamp(engine::StoredSettings::GetInt(CarSpawnLevelKey, 0), 0, topLevel);
}

void LevelUpSpawnCar_Button::OnCreate() {
    _startLevel = StoredSpawnLevel();
    ApplySpawnLevel();
}

bool LevelUpSpawnCar_Button::OnMoneyAfford() {
    _startLevel = _startLevel + 1;
    engine::StoredSettings::SetInt(CarSpawnLevelKey, _startLevel);
    ApplySpawnLevel();
    return true;
}

void LevelUpSpawnCar_Button::ApplySpawnLevel() {
    // The buy button's step is the same number, so it charges the price of the level the
    // controller is told to use.
    if (EntityCreateButton* buyButton = _vehicleCreateButton.Get()) buyButton->ChangeEntityLevel(_startLevel);
    if (ChangeSpawnEntity* change = _changeSpawnEntity.Get()) change->LevelUpSpawnCar(static_cast<EntityType>(_startLevel));
}

bool LevelUpSpawnCar_Button::CanUpdateButton() {
    ShowValues();
    return ButtonPriceUpdater::CanUpdateButton();
}

void LevelUpSpawnCar_Button::ShowValues() {
    engine::Text* current = _currentValue.Get();
    engine::Text* next = _nextValue.Get();
    // Beyond the last step there is no next level to show, so the picture stays as it was.
    if (GetMaxLevel() < _startLevel) {
        if (current) current->text(MaxText);
        if (next) next->text(MaxText);
        return;
    }
    // At step 2 this picks the picture at index 3, the vehicle the upgrade leads to, and the texts
    // read "3" and "4".
    const auto pictureIndex = static_cast<std::size_t>(_startLevel + 1);
    engine::Image* picture = _newCarImage.Get();
    // Validation asks for a picture per level; a short list leaves the picture as it is.
    if (picture && pictureIndex < _carsSprites.size()) picture->sprite(_carsSprites[pictureIndex].Get());
    if (current) current->text(std::to_string(_startLevel + 1));
    if (next) next->text(std::to_string(_startLevel + 2));
}

ENGINE_DESCRIBE(LevelUpSpawnCar_Button, self, fields) {
    self.ButtonPriceUpdater::Describe(fields);
    fields("_vehicleCreateButton", self._vehicleCreateButton)("_changeSpawnEntity", self._changeSpawnEntity)(
        "_newCarImage", self._newCarImage)("_carsSprites", self._carsSprites)("_currentValue", self._currentValue)("_nextValue",
                                                                                                    self._nextValue);
}

}  // namespace game
