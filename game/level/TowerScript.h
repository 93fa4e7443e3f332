#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

class LevelBehaviour;

// The base. It has no health: the first enemy that reaches it while the level is played loses
// the level.
class TowerScript : public SingletonBehaviour<TowerScript> {
public:
    engine::Ref<LevelBehaviour> _levelBehaviour;

    // Loses the level if it is being played; the amount is not used.
    void GetDamage(std::int32_t damage);

    ENGINE_FIELDS;
};

}  // namespace game
