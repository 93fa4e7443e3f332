#pragma once

#include "engine/core/Event.h"

namespace game {

// Decides which level is played and keeps the player's progress in the stored settings.
class LevelAdjustor {
public:
    static constexpr const char* LevelKey = "Level";
    static constexpr const char* PreviousLevelKey = "PreviousLevel";

    // Shared by every adjustor of every kind, for the whole program.
    static inline engine::Event<> LevelCreated;
    static inline engine::Event<> LevelDisposed;

    virtual ~LevelAdjustor() = default;

    // The 1-based number of the level to play, read from and written to the stored settings.
    int Level() const;
    void Level(int value);
    // The secondary-list index of the template of the last won level.
    int PreviousPlayedLevel() const;
    void PreviousPlayedLevel(int value);

    virtual void DisposeLevel() = 0;
    virtual void LevelUp();

protected:
    void InvokeLevelCreated();
    void InvokeLevelDisposed();

    int _playingLevelIndex = 0;
};

}  // namespace game
