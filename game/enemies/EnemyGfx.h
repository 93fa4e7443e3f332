#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/scene/Animator.h"
#include "game/enemies/BodyPartDict.h"

namespace game {

class Ragdoll;

// A zombie's looks: the renderers of its body parts, its ragdoll, its animator and its normal
// colour.
class EnemyGfx : public engine::Behaviour {
public:
    static constexpr std::array<std::string_view, 6> BodyPartKeys{"head",     "leftArm",  "rightArm",
                                                                  "leftLeg",  "rightLeg", "torse"};
    static constexpr std::string_view DanceTrigger = "Dance";
    static constexpr std::string_view CrawlTrigger = "Crawl";
    static constexpr std::string_view SlowWalkTrigger = "SlowWalk";

    BodyPartDict bodyParts;
    engine::Ref<Ragdoll> ragdoll;
    engine::Ref<engine::Animator> animator;
    engine::Color _defaultColor = engine::Color::White();

    ENGINE_FIELDS;
};

}  // namespace game
