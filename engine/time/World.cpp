#include "engine/time/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"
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
    for (DispatchList& list : dispatch_) {
        list.entries.reserve(256);
        list.joining.reserve(64);
    }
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

std::uint8_t World::HookBit(int hook) {
    switch (hook) {
        case PhysicsStepList: return Behaviour::PhysicsStepHook;
        case UpdateList: return Behaviour::UpdateHook;
        default: return Behaviour::LateUpdateHook;
    }
}

void World::Register(Behaviour& behaviour) { behaviour.registrationOrder_ = ++registered_; }

void World::QueueStart(Behaviour& behaviour) { startQueue_.push_back(&behaviour); }

void World::ForgetDestroyedBehaviours() {
    // Destroyed behaviours left the per-frame lists when they were marked.
    std::erase_if(startQueue_, [](const Behaviour* behaviour) { return behaviour->IsDestroyed(); });
}

void World::JoinDispatch(Behaviour& behaviour) {
    if (!behaviour.activeAndEnabled_ || !behaviour.started_ || behaviour.IsDestroyed()) return;
    for (int hook = 0; hook < 3; ++hook) {
        std::uint32_t& slot = behaviour.dispatchSlots_[hook];
        if (slot != Behaviour::NotListed || (behaviour.unusedHooks_ & HookBit(hook)) != 0) continue;
        slot = Behaviour::Joining;
        dispatch_[hook].joining.push_back(&behaviour);
    }
}

void World::LeaveDispatch(Behaviour& behaviour) {
    for (int hook = 0; hook < 3; ++hook) {
        std::uint32_t& slot = behaviour.dispatchSlots_[hook];
        DispatchList& list = dispatch_[hook];
        if (slot == Behaviour::Joining) {
            std::erase(list.joining, &behaviour);
        } else if (slot != Behaviour::NotListed) {
            list.entries[slot] = nullptr;
            list.holes = true;
        }
        slot = Behaviour::NotListed;
    }
}

std::size_t World::DispatchCount(int hook) const {
    const DispatchList& list = dispatch_.at(static_cast<std::size_t>(hook));
    return static_cast<std::size_t>(std::count_if(list.entries.begin(), list.entries.end(),
                                                  [](const Behaviour* behaviour) { return behaviour != nullptr; })) +
           list.joining.size();
}

void World::Settle(Hook hook) {
    DispatchList& list = dispatch_[hook];
    if (!list.holes && list.joining.empty()) return;
    if (list.holes) std::erase(list.entries, nullptr);
    list.holes = false;
    if (!list.joining.empty()) {
        // Merged in by the order the behaviours were made, so the frame calls them as before.
        const auto byOrder = [](const Behaviour* a, const Behaviour* b) {
            return a->registrationOrder_ < b->registrationOrder_;
        };
        // Few join at a time: each goes in at its place (no scratch buffer, so nothing is allocated
        // once the list has grown to the scene's size).
        for (Behaviour* joining : list.joining) {
            list.entries.insert(std::upper_bound(list.entries.begin(), list.entries.end(), joining, byOrder), joining);
        }
        list.joining.clear();
    }
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        list.entries[i]->dispatchSlots_[hook] = static_cast<std::uint32_t>(i);
    }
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
        {
            // A behaviour's first start may fill its lists: allowed, counted apart.
            const AllocationCounter::Allow firstLife(AllocationCounter::Allowance::FirstLife);
            GuardedCall(behaviour, [behaviour] { behaviour->OnStart(); });
        }
        JoinDispatch(*behaviour);
    }
    startQueue_.clear();
}

template <class Call>
void World::Dispatch(Hook hook, Call call) {
    Settle(hook);
    DispatchList& list = dispatch_[hook];
    const std::uint8_t unusedBit = HookBit(hook);
    // Behaviours that join meanwhile wait for the next pass, so the count taken now is the whole
    // pass. The try block is outside the loop: it costs nothing per call, and after a throw the
    // pass goes on with the next behaviour.
    const std::size_t count = list.entries.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                Behaviour* behaviour = list.entries[i];
                if (!behaviour) continue;  // left during this pass
                call(*behaviour);
                if ((behaviour->unusedHooks_ & unusedBit) != 0) {
                    // It does not use this hook: it leaves this list for good.
                    list.entries[i] = nullptr;
                    list.holes = true;
                    behaviour->dispatchSlots_[hook] = Behaviour::NotListed;
                }
            }
        } catch (const std::exception& exception) {
            Log::Exception(exception, list.entries[i]);
            ++i;
        } catch (...) {
            Log::Write(LogKind::Exception, "a non-standard exception was thrown", list.entries[i]);
            ++i;
        }
    }
}

void World::RunPhysicsSteps() {
    while (physicsAccumulator_ + 1e-9 >= Clock::FixedStep) {
        physicsAccumulator_ -= Clock::FixedStep;
        clock_.fixedTime += Clock::FixedStep;
        ++clock_.physicsStepCount;
        clock_.inPhysicsStep = true;
        Dispatch(PhysicsStepList, [](Behaviour& b) { b.OnPhysicsStep(); });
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
    Dispatch(UpdateList, [](Behaviour& b) { b.OnUpdate(); });  // 4.
    routines_->ResumeFrameWaiters();                                   // 5.
    ForEachSystem([this](WorldSystem& system) { system.Advance(*this, clock_.deltaTime); });  // 6. tweens
    Dispatch(LateUpdateList, [](Behaviour& b) { b.OnLateUpdate(); });  // 7.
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
