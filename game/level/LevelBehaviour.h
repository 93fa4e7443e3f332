#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/level/LevelState.h"

namespace game {

// The root of every level: its state and the process-wide events of its life.
class LevelBehaviour : public engine::Behaviour {
public:
    static inline engine::Event<LevelBehaviour&> Started;
    static inline engine::Event<LevelBehaviour&> Created;
    static inline engine::Event<LevelBehaviour&> Initialized;
    static inline engine::Event<LevelBehaviour&, bool> GameOver;
    static inline engine::Event<LevelBehaviour&> Destroyed;

    LevelState levelState = LevelState::Start;

    bool HasStarted() const { return _started; }
    bool HasCompleted() const { return _completed; }

    virtual void Initialize();
    void OnCreate() override;
    void OnDestroy() override;
    virtual void StartGame();
    virtual void FinishGame(bool succeed);

    ENGINE_FIELDS;

protected:
    // Completes the level once: GameOver first, then (after a win) the level number goes up.
    virtual void OnComplete(bool succeed);

private:
    bool _started = false;
    bool _completed = false;
};

}  // namespace game
