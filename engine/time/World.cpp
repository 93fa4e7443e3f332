#include "engine/time/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/log/GuardedCall.h"
#include "engine/settings/SettingsStore.h"

namespace engine {

namespace {
World* current = nullptr;

// Every world that exists, oldest first; a world takes itself out as it goes.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

bool Exists(const World* world) {
    const std::vector<World*>& worlds = LiveWorlds();
    return std::find(worlds.begin(), worlds.end(), world) != worlds.end();
}
}  // namespace

World::World(WorldOptions options)
    : settings_(options.settings ? std::move(options.settings) : std::make_unique<SettingsStore>(SettingsStore::InMemory())),
      routines_(std::make_unique<RoutineScheduler>(clock_)),
      wallClock_(options.wallClock),
      wallStart_(std::chrono::steady_clock::now()),
      previousCurrent_(current) {
    LiveWorlds().push_back(this);
    current = this;
    updateList_.reserve(256);
    lateUpdateList_.reserve(256);
    physicsList_.reserve(256);
    startQueue_.reserve(256);
    templates_ = std::make_unique<Scene>(*this, false);
    scene_ = std::make_unique<Scene>(*this, true);
}

World::~World() {
    // Objects first (their teardown may still use routines and settings), then the rest.
    scene_.reset();
    templates_.reset();
    routines_.reset();
    systems_.clear();
    std::erase(LiveWorlds(), this);
    if (current != this) return;
    // Worlds may go in any order: the one that was current before this one, if it is still there,
    // else the most recent world that still exists.
    if (Exists(previousCurrent_)) {
        current = previousCurrent_;
    } else {
        current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
    }
}

World& World::Current() {
    if (!current) throw std::logic_error("no world exists");
    return *current;
}

World* World::CurrentOrNull() { return current; }

void World::SetTimeScale(double scale) { clock_.timeScale = std::max(0.0, scale); }

void World::Register(Behaviour& behaviour) {
    updateList_.push_back(&behaviour);
    lateUpdateList_.push_back(&behaviour);
    physicsList_.push_back(&behaviour);
}

void World::QueueStart(Behaviour& behaviour) { startQueue_.push_back(&behaviour); }

void World::ForgetDestroyedBehaviours() {
    const auto destroyed = [](const Behaviour* behaviour) { return behaviour->IsDestroyed(); };
    std::erase_if(updateList_, destroyed);
    std::erase_if(lateUpdateList_, destroyed);
    std::erase_if(physicsList_, destroyed);
    std::erase_if(startQueue_, destroyed);
}

template <class Call>
void World::ForEachSystem(Call call) {
    // By index: a system may be added while the others run (a first tween from a contact, say).
    for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

void World::RunStarts() {
    // Behaviours made by an OnStart start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* behaviour = startQueue_[i];
        if (behaviour->started_) continue;
        if (!behaviour->isActiveAndEnabled()) {
            behaviour->queuedForStart_ = false;  // queued again when next enabled
            continue;
        }
        behaviour->started_ = true;
        GuardedCall(behaviour, [behaviour] { behaviour->OnStart(); });
    }
    startQueue_.clear();
}

template <class Hook>
void World::Dispatch(std::vector<Behaviour*>& list, std::uint8_t unusedBit, Hook hook) {
    // Behaviours added meanwhile have not started, so the count taken now is the whole pass.
    const std::size_t count = list.size();
    bool anyUnused = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i];
        if (!behaviour->activeAndEnabled_ || !behaviour->started_ || behaviour->IsDestroyed()) continue;
        GuardedCall(behaviour, [&hook, behaviour] { hook(*behaviour); });
        anyUnused |= (behaviour->unusedHooks_ & unusedBit) != 0;
    }
    if (anyUnused) {
        std::erase_if(list, [unusedBit](const Behaviour* behaviour) { return (behaviour->unusedHooks_ & unusedBit) != 0; });
    }
}

void World::RunPhysicsSteps() {
    while (physicsAccumulator_ + 1e-9 >= Clock::FixedStep) {
        physicsAccumulator_ -= Clock::FixedStep;
        clock_.fixedTime += Clock::FixedStep;
        ++clock_.physicsStepCount;
        clock_.inPhysicsStep = true;
        Dispatch(physicsList_, Behaviour::PhysicsStepHook, [](Behaviour& b) { b.OnPhysicsStep(); });
        ForEachSystem([this](WorldSystem& system) { system.Simulate(*this, Clock::FixedStep); });
        ForEachSystem([this](WorldSystem& system) { system.DeliverContacts(*this); });
        clock_.inPhysicsStep = false;
        routines_->ResumePhysicsStepWaiters();
    }
}

void World::Step(double frameSeconds) {
    double realSeconds = std::max(0.0, frameSeconds);
    if (wallClock_) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        realSeconds = std::max(0.0, now - clock_.realtimeSinceStartup);
    }
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = realSeconds;
    clock_.realtimeSinceStartup += realSeconds;
    clock_.deltaTime = std::min(realSeconds, Clock::MaximumFrameTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    physicsAccumulator_ += clock_.deltaTime;

    ForEachSystem([this](WorldSystem& system) { system.BeginFrame(*this); });  // 1. input
    RunStarts();                                                       // 2.
    RunPhysicsSteps();                                                 // 3.
    Dispatch(updateList_, Behaviour::UpdateHook, [](Behaviour& b) { b.OnUpdate(); });  // 4.
    routines_->ResumeFrameWaiters();                                   // 5.
    ForEachSystem([this](WorldSystem& system) { system.Advance(*this, clock_.deltaTime); });  // 6. tweens
    Dispatch(lateUpdateList_, Behaviour::LateUpdateHook, [](Behaviour& b) { b.OnLateUpdate(); });  // 7.
    ForEachSystem([this](WorldSystem& system) { system.Render(*this); });  // 8.
    routines_->ResumeEndOfFrameWaiters();                              // 9.
    scene_->RemoveDestroyed();
    templates_->RemoveDestroyed();
    ForEachSystem([this](WorldSystem& system) { system.AfterRemoval(*this); });
}

void World::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

}  // namespace engine
