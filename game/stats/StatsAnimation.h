#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace game {

class StatsManager;

// The count-up of the statistics screen: after a second, each row in the map's order counts up to
// its counter, strictly one row after another.
class StatsAnimation : public engine::Behaviour {
public:
    engine::Ref<StatsManager> _statsManager;

    // Runs the count-up on this component and calls back when the last row is done.
    void StartStatsAnmiation(std::function<void()> OnCompleted = {});
    // The same, for the statistics manager; false when the screen is inactive and nothing runs.
    bool RunAnimations(std::function<void()> Completed);

    ENGINE_FIELDS;

private:
    engine::Routine Animations(std::function<void()> Completed);
};

}  // namespace game
