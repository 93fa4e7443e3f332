#pragma once

#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelPick.h"

namespace game {

// What the template and data-asset adjustors share: the two editor-set lists of levels, the pick
// of the current level from them, and the level being played.
template <class T>
class LevelListAdjustor : public LevelAdjustor {
public:
    using Initializer = std::function<void(T&)>;

    T* CurrentLevel() const { return CurrentLevel_.Get(); }

    ENGINE_INLINE_FIELDS(self, fields) {
        fields("_levelsOrdered", self._levelsOrdered);
        fields("_secondaryLevels", self._secondaryLevels);
    }

    std::vector<engine::Ref<T>> _levelsOrdered;
    std::vector<engine::Ref<T>> _secondaryLevels;

protected:
    // The level for the current `Level`; `accepted` gets the secondary index of a drawn one.
    T* ChooseLevel(const std::function<void(int)>& accepted) {
        return LevelPick::Choose<T>(_levelsOrdered, _secondaryLevels, Level(), PreviousPlayedLevel(), accepted);
    }

    // Makes `level` the current one, hands it to the initializer and raises LevelCreated.
    T* BecomeCurrent(T* level, const Initializer& initializer) {
        CurrentLevel_ = level;
        if (level && initializer) initializer(*level);
        InvokeLevelCreated();
        return CurrentLevel_.Get();
    }

    engine::Ref<T> CurrentLevel_;
};

}  // namespace game
