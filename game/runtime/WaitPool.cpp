#include "game/runtime/WaitPool.h"

#include "engine/time/Time.h"

namespace game {

// Waits handed out and never finished (their routine was stopped) are dropped from the cycle, as
// designed; `all` still owns them so that nothing leaks.
struct WaitPool::State {
    std::vector<std::unique_ptr<GameTimeWait>> allGameTime;
    std::vector<std::unique_ptr<RealTimeWait>> allRealTime;
    std::vector<GameTimeWait*> gameTime;
    std::vector<RealTimeWait*> realTime;

    State() { Prepare(); }
    void Prepare() {
        gameTime.reserve(POOL_INITIAL_SIZE);
        realTime.reserve(POOL_INITIAL_SIZE);
        for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
            gameTime.push_back(allGameTime.emplace_back(std::make_unique<GameTimeWait>()).get());
            realTime.push_back(allRealTime.emplace_back(std::make_unique<RealTimeWait>()).get());
        }
    }
};

WaitPool::State& WaitPool::Get() {
    static State state;
    return state;
}

void WaitPool::GameTimeWait::Initialize(float seconds) { waitUntil = engine::Time::time() + seconds; }

bool WaitPool::GameTimeWait::KeepWaiting() {
    if (engine::Time::time() < waitUntil) return true;
    Pool(*this);
    return false;
}

void WaitPool::RealTimeWait::Initialize(float seconds) { waitUntil = engine::Time::realtimeSinceStartup() + seconds; }

bool WaitPool::RealTimeWait::KeepWaiting() {
    if (engine::Time::realtimeSinceStartup() < waitUntil) return true;
    Pool(*this);
    return false;
}

engine::CustomWait* WaitPool::Wait(float seconds) {
    State& state = Get();
    GameTimeWait* wait;
    if (!state.gameTime.empty()) {
        wait = state.gameTime.back();
        state.gameTime.pop_back();
    } else {
        wait = state.allGameTime.emplace_back(std::make_unique<GameTimeWait>()).get();
    }
    wait->Initialize(seconds);
    return wait;
}

engine::CustomWait* WaitPool::WaitRealtime(float seconds) {
    State& state = Get();
    RealTimeWait* wait;
    if (!state.realTime.empty()) {
        wait = state.realTime.back();
        state.realTime.pop_back();
    } else {
        wait = state.allRealTime.emplace_back(std::make_unique<RealTimeWait>()).get();
    }
    wait->Initialize(seconds);
    return wait;
}

void WaitPool::Pool(GameTimeWait& wait) { Get().gameTime.push_back(&wait); }
void WaitPool::Pool(RealTimeWait& wait) { Get().realTime.push_back(&wait); }

std::size_t WaitPool::GameTimeIdleCount() { return Get().gameTime.size(); }
std::size_t WaitPool::RealTimeIdleCount() { return Get().realTime.size(); }

void WaitPool::Reset() {
    // Fresh stacks; the old objects stay owned, since a routine may still be waiting on one.
    State& state = Get();
    state.gameTime.clear();
    state.realTime.clear();
    state.Prepare();
}

}  // namespace game
