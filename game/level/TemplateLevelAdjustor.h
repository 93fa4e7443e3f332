#pragma once

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/log/Log.h"
#include "game/level/LevelListAdjustor.h"

namespace game {

// Builds each level as a clone of a template whose root component is T.
template <class T>
class TemplateLevelAdjustor : public LevelListAdjustor<T> {
public:
    using typename LevelListAdjustor<T>::Initializer;

    // Clones the template of the current level. The clone's components are created and enabled
    // inside the clone, before CurrentLevel refers to it.
    T* CreateLevel(const Initializer& initializer = {}) {
        T* levelTemplate = GetLevelTemplate();
        if (!levelTemplate) {
            engine::Log::Error("No level template for level " + std::to_string(this->Level()) +
                               ": the ordered list is exhausted and the secondary list is empty or unset");
            return nullptr;
        }
        return this->BecomeCurrent(&engine::Instantiate(*levelTemplate), initializer);
    }

    void DisposeLevel() override {
        T* current = this->CurrentLevel_.Get();
        if (!current) {
            engine::Log::Error("DisposeLevel called while no level exists");
            return;
        }
        engine::Destroy(current->sceneObject());
        this->CurrentLevel_ = nullptr;
        this->InvokeLevelDisposed();
    }

    int GetLevelCount() const { return static_cast<int>(this->_levelsOrdered.size()); }

private:
    T* GetLevelTemplate() {
        return this->ChooseLevel([this](int index) { this->_playingLevelIndex = index; });
    }
};

}  // namespace game
