#pragma once

#include <memory>
#include <stack>
#include <vector>

#include "engine/routine/Waits.h"

namespace game {

// Reusable timed waits: a wait goes back to its stack by itself the moment its time is reached, so
// routines that wait cost no new object in steady play.
class WaitPool {
public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    class GameTimeWait final : public engine::CustomWait {
    public:
        float waitUntil = 0.0f;
        void Initialize(float seconds);
        bool KeepWaiting() override;
    };

    class RealTimeWait final : public engine::CustomWait {
    public:
        float waitUntil = 0.0f;
        void Initialize(float seconds);
        bool KeepWaiting() override;
    };

    static engine::CustomWait* Wait(float seconds);
    static engine::CustomWait* WaitRealtime(float seconds);

    // Idle objects on each stack.
    static std::size_t GameTimeIdleCount();
    static std::size_t RealTimeIdleCount();
    // Back to the prepared state of a fresh start; for tests that need one.
    static void Reset();

private:
    struct State;
    static State& Get();
    static void Pool(GameTimeWait& wait);
    static void Pool(RealTimeWait& wait);
};

}  // namespace game
