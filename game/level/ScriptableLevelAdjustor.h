#pragma once

#include "game/level/LevelListAdjustor.h"

namespace game {

// The data-asset form of the adjustor: each level is a data asset, chosen the same way and handed
// out as it is. The accepted index is stored at draw time, since this form never clones anything
// for LevelUp to remember.
template <class T>
class ScriptableLevelAdjustor : public LevelListAdjustor<T> {
public:
    using typename LevelListAdjustor<T>::Initializer;

    T* CreateLevel(const Initializer& initializer = {}) { return this->BecomeCurrent(GetLevelData(), initializer); }

    void DisposeLevel() override { this->InvokeLevelDisposed(); }

private:
    T* GetLevelData() {
        return this->ChooseLevel([this](int index) { this->PreviousPlayedLevel(index); });
    }
};

}  // namespace game
