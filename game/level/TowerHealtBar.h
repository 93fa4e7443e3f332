#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// The base's health bar as the scene lays it out. The base has no health today, so the bar only
// carries its picture and its scale.
class TowerHealtBar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> _fill;
    std::int32_t _maxHealt = 100;

    ENGINE_FIELDS;
};

}  // namespace game
