#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace crushlane {

// Plays the current level like a patient player: presses play after a moment, then ends the level
// as won or lost after a while, as the shared random source decides.
class AutoPlayer final : public engine::Behaviour {
public:
    float secondsBeforePlay = 1.0f;
    float secondsOfPlay = 5.0f;
    float winChance = 0.75f;

    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    float elapsed_ = 0.0f;
    engine::ObjectHandle level_;
};

}  // namespace crushlane
