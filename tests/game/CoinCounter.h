#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"

namespace test_support {

// Makes `object` a counter of `kind` as the level's screens hold one: a CurrencyContainer with
// its amount text ("Amount") and icon ("Icon") as children.
inline game::CurrencyContainer& MakeCounter(engine::SceneObject& object, game::CollectableModel& kind) {
    auto& counter = object.AddComponent<game::CurrencyContainer>();
    counter._text = object.scene().CreateObject("Amount", &object.transform()).AddComponent<engine::Text>();
    counter._currencyImage = object.scene().CreateObject("Icon", &object.transform()).AddComponent<engine::Image>();
    counter._collectable = kind;
    return counter;
}

}  // namespace test_support
