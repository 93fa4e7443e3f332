#pragma once

#include <memory>
#include <stack>
#include <vector>

#include "engine/routine/Waits.h"

namespace game {

// Reusable timed waits: a wait goes back to its stack by itself the moment its time is reached, so
// routines that wait cost no new object in steady play. A wait whose routine is stopped before its
// time never goes back to its stack; it is kept aside as a spare, and the stack, once empty, hands
// spares out before it makes a new object, so that stopped routines do not make the pool grow
// without end (a level that ends with zombies still waiting to go back to their pool stops theirs).
class WaitPool {
public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    class GameTimeWait final : public engine::CustomWait {
    public:
        float waitUntil = 0.0f;
        void Initialize(float seconds);
        bool KeepWaiting() override;
        void Abandoned() override;
    };

    class RealTimeWait final : public engine::CustomWait {
    public:
        float waitUntil = 0.0f;
        void Initialize(float seconds);
        bool KeepWaiting() override;
        void Abandoned() override;
    };

    static engine::CustomWait* Wait(float seconds);
    static engine::CustomWait* WaitRealtime(float seconds);

    // Idle objects on each stack.
    static std::size_t GameTimeIdleCount();
    static std::size_t RealTimeIdleCount();
    // Every wait object made so far, of each kind.
    static std::size_t GameTimeMadeCount();
    static std::size_t RealTimeMadeCount();
    // Back to the prepared state of a fresh start; for tests that need one.
    static void Reset();

private:
    struct State;
    static State& Get();
    template <class TWait>
    struct Stack;
    template <class TWait>
    static TWait& Take(Stack<TWait>& stack);
    static void Pool(GameTimeWait& wait);
    static void Pool(RealTimeWait& wait);
};

}  // namespace game
