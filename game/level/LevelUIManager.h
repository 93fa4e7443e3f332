#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LevelBehaviour;
class LevelPassBehaviour;
class StatsManager;

// Switches the level's screens and moves the level through its states: Start to Game on play,
// Game to Finish on a win or a loss, when the statistics screen opens; the next or retry button
// shows once the statistics have been counted and paid.
class LevelUIManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> StartScreen;
    engine::Ref<engine::SceneObject> GameScreen;
    engine::Ref<engine::SceneObject> WinScreen;
    engine::Ref<engine::SceneObject> FailScreen;
    engine::Ref<engine::SceneObject> UpgradeScreen;
    engine::Ref<engine::SceneObject> StatsScreen;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Transform> _coinContainer;
    engine::Ref<engine::Transform> _gemContainer;
    engine::Ref<engine::Transform> _gemEndScreenPos;
    engine::Ref<LevelBehaviour> _levelBehaviour;
    engine::Ref<LevelPassBehaviour> _levelPassBehaviour;
    engine::Ref<StatsManager> _statsManager;
    engine::Ref<engine::SceneObject> _nextButton;
    engine::Ref<engine::SceneObject> _retryButton;
    // The first level number whose start shows the upgrade screen.
    std::int32_t _minUpgradeLevel = 3;

    // Every screen the manager shows, in any level; for traces and tools, the game does not listen.
    static inline engine::Event<LevelUIManager&, engine::SceneObject&> ScreenShown;

    // The play button, which passes itself.
    void Play(engine::Button* _btn);
    void LevelWin();
    void LevelFail();
    void LevelNextButton(engine::Button* _btn);
    void LevelRetryButton(engine::Button* _btn);

    void OnEnable() override;
    ENGINE_FIELDS;

private:
    // Activates a screen and tells ScreenShown; nothing without one.
    void ShowScreen(engine::SceneObject* screen);
    // The steps a win and a loss share; `endScreen` and `endButton` are theirs.
    void LevelEnd(engine::SceneObject* endScreen, const engine::Ref<engine::SceneObject>& endButton);
};

}  // namespace game
