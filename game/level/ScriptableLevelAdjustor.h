#pragma once

#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelPick.h"

namespace game {

// The data-asset form of the adjustor: each level is a data asset, chosen the same way and handed
// out as it is. The accepted index is stored at draw time, since this form never clones anything
// for LevelUp to remember.
template <class T>
class ScriptableLevelAdjustor : public LevelAdjustor {
public:
    using Initializer = std::function<void(T&)>;

    T* CreateLevel(const Initializer& initializer = {}) {
        CurrentLevel_ = GetLevelData();
        if (T* level = CurrentLevel_.Get(); level && initializer) initializer(*level);
        InvokeLevelCreated();
        return CurrentLevel_.Get();
    }

    void DisposeLevel() override { InvokeLevelDisposed(); }

    T* CurrentLevel() const { return CurrentLevel_.Get(); }

    ENGINE_INLINE_FIELDS(self, fields) {
        fields("_levelsOrdered", self._levelsOrdered);
        fields("_secondaryLevels", self._secondaryLevels);
    }

    std::vector<engine::Ref<T>> _levelsOrdered;
    std::vector<engine::Ref<T>> _secondaryLevels;

private:
    T* GetLevelData() {
        return LevelPick::Choose<T>(_levelsOrdered, _secondaryLevels, Level(), PreviousPlayedLevel(),
                                    [this](int index) { PreviousPlayedLevel(index); });
    }

    engine::Ref<T> CurrentLevel_;
};

}  // namespace game
