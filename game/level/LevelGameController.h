#pragma once

#include "game/level/LevelController_LevelBehaviour.h"
#include "game/runtime/SingletonBehaviour.h"

#include "engine/core/Fields.h"

namespace game {

// Lives in the game's scene outside every level: builds the first level before its first frame and,
// one physics step after each game over, disposes of the level and builds the next.
class LevelGameController : public SingletonBehaviour<LevelGameController> {
public:
    LevelController_LevelBehaviour& LevelController() { return _levelController; }
    const LevelController_LevelBehaviour& LevelController() const { return _levelController; }
    LevelBehaviour* CurrentLevel() const { return _levelController.CurrentLevel(); }

    // Listens first and creates second, so that a level which finishes while it is being created
    // (an already won level) is heard and replaced like any other.
    void StartLevel();

    void OnStart() override;
    void OnDestroy() override;
    ENGINE_FIELDS;

protected:
    virtual void OnLevelDisposed() {}

private:
    void OnGameOver(LevelBehaviour& level, bool succeed);
    void Rebuild();

    LevelController_LevelBehaviour _levelController;
    engine::ListenerToken disposedListener_ = 0;
    bool listening_ = false;
};

}  // namespace game
