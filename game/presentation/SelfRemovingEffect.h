#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Put on a spawned particle effect: the effect removes itself half a second after its main
// duration, so nobody has to clean it up.
class SelfRemovingEffect : public engine::Behaviour {
public:
    static constexpr float ExtraSeconds = 0.5f;

    void OnCreate() override;
};

}  // namespace game
