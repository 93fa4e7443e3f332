#pragma once

#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelPick.h"

namespace game {

// Builds each level as a clone of a template whose root component is T.
template <class T>
class TemplateLevelAdjustor : public LevelAdjustor {
public:
    using Initializer = std::function<void(T&)>;

    // Clones the template of the current level. The clone's components are created and enabled
    // inside the clone, before CurrentLevel refers to it.
    T* CreateLevel(const Initializer& initializer = {}) {
        T* levelTemplate = GetLevelTemplate();
        if (!levelTemplate) {
            engine::Log::Error("No level template for level " + std::to_string(Level()) +
                               ": the ordered list is exhausted and the secondary list is empty or unset");
            return nullptr;
        }
        T& clone = engine::Instantiate(*levelTemplate);
        CurrentLevel_ = clone;
        if (initializer) initializer(clone);
        InvokeLevelCreated();
        return CurrentLevel_.Get();
    }

    void DisposeLevel() override {
        T* current = CurrentLevel_.Get();
        if (!current) {
            engine::Log::Error("DisposeLevel called while no level exists");
            return;
        }
        engine::Destroy(current->sceneObject());
        CurrentLevel_ = nullptr;
        InvokeLevelDisposed();
    }

    int GetLevelCount() const { return static_cast<int>(_levelsOrdered.size()); }
    T* CurrentLevel() const { return CurrentLevel_.Get(); }

    ENGINE_INLINE_FIELDS(self, fields) {
        fields("_levelsOrdered", self._levelsOrdered);
        fields("_secondaryLevels", self._secondaryLevels);
    }

    std::vector<engine::Ref<T>> _levelsOrdered;
    std::vector<engine::Ref<T>> _secondaryLevels;

private:
    T* GetLevelTemplate() {
        return LevelPick::Choose<T>(_levelsOrdered, _secondaryLevels, Level(), PreviousPlayedLevel(),
                                    [this](int index) { _playingLevelIndex = index; });
    }

    engine::Ref<T> CurrentLevel_;
};

}  // namespace game
