#include "game/runtime/WaitPool.h"

#include "engine/core/AllocationCounter.h"
#include "engine/time/Time.h"

namespace game {

// One kind of wait: every object made (owned here, since a routine may still wait on one), the
// idle stack, and the spares whose routines were stopped. The stack and the spares keep room for
// every object made, so that a wait going back never allocates.
template <class TWait>
struct WaitPool::Stack {
    std::vector<std::unique_ptr<TWait>> all;
    std::vector<TWait*> idle;
    std::vector<TWait*> spare;

    TWait& Make() {
        // A pool that grows brings a new object into play: allowed, counted apart.
        const engine::AllocationCounter::Allow newObject(engine::AllocationCounter::Allowance::NewObject);
        TWait& made = *all.emplace_back(std::make_unique<TWait>());
        idle.reserve(all.capacity());
        spare.reserve(all.capacity());
        return made;
    }
    void Prepare() {
        idle.clear();
        spare.clear();
        idle.reserve(POOL_INITIAL_SIZE);
        for (int i = 0; i < POOL_INITIAL_SIZE; ++i) idle.push_back(&Make());
    }
};

struct WaitPool::State {
    Stack<GameTimeWait> gameTime;
    Stack<RealTimeWait> realTime;

    State() {
        gameTime.Prepare();
        realTime.Prepare();
    }
};

WaitPool::State& WaitPool::Get() {
    static State state;
    return state;
}

template <class TWait>
TWait& WaitPool::Take(Stack<TWait>& stack) {
    for (std::vector<TWait*>* list : {&stack.idle, &stack.spare}) {
        if (list->empty()) continue;
        TWait* wait = list->back();
        list->pop_back();
        return *wait;
    }
    return stack.Make();
}

void WaitPool::GameTimeWait::Initialize(float seconds) { waitUntil = engine::Time::time() + seconds; }

bool WaitPool::GameTimeWait::KeepWaiting() {
    if (engine::Time::time() < waitUntil) return true;
    Pool(*this);
    return false;
}

void WaitPool::GameTimeWait::Abandoned() { Get().gameTime.spare.push_back(this); }

void WaitPool::RealTimeWait::Initialize(float seconds) { waitUntil = engine::Time::realtimeSinceStartup() + seconds; }

bool WaitPool::RealTimeWait::KeepWaiting() {
    if (engine::Time::realtimeSinceStartup() < waitUntil) return true;
    Pool(*this);
    return false;
}

void WaitPool::RealTimeWait::Abandoned() { Get().realTime.spare.push_back(this); }

engine::CustomWait* WaitPool::Wait(float seconds) {
    GameTimeWait& wait = Take(Get().gameTime);
    wait.Initialize(seconds);
    return &wait;
}

engine::CustomWait* WaitPool::WaitRealtime(float seconds) {
    RealTimeWait& wait = Take(Get().realTime);
    wait.Initialize(seconds);
    return &wait;
}

void WaitPool::Pool(GameTimeWait& wait) { Get().gameTime.idle.push_back(&wait); }
void WaitPool::Pool(RealTimeWait& wait) { Get().realTime.idle.push_back(&wait); }

std::size_t WaitPool::GameTimeIdleCount() { return Get().gameTime.idle.size(); }
std::size_t WaitPool::RealTimeIdleCount() { return Get().realTime.idle.size(); }
std::size_t WaitPool::GameTimeMadeCount() { return Get().gameTime.all.size(); }
std::size_t WaitPool::RealTimeMadeCount() { return Get().realTime.all.size(); }

void WaitPool::Reset() {
    // Fresh stacks; the old objects stay owned, since a routine may still be waiting on one.
    State& state = Get();
    state.gameTime.Prepare();
    state.realTime.Prepare();
}

}  // namespace game
