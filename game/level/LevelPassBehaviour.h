#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;
class LevelBehaviour;

// Records a won level in the stored settings at the moment of the win and, when a level already
// recorded as won is built again (a restart before next was pressed), finishes it at once as won
// so that the game moves on.
class LevelPassBehaviour : public engine::Behaviour {
public:
    engine::Ref<LevelBehaviour> _levelBehaviour;

    // "LevelSucceed_" followed by the level number.
    static std::string SucceedKey(int level);

    // Listener of the game manager's OnLevelFinished.
    void LevelFinished(bool success);
    // Finishes the level: true from the next button, false from retry.
    void PassToNextLevel(bool success);

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    static int CurrentLevel();
    GameManager* LevelGameManager() const;

    engine::Ref<GameManager> listened_;
};

}  // namespace game
