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
    foundSystems_.fill(nullptr);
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

std::size_t World::NextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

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
        Behaviour::Listing& listing = behaviour.listing_[hook];
        if (listing != Behaviour::Listing::NotListed || (behaviour.unusedHooks_ & HookBit(hook)) != 0) continue;
        listing = Behaviour::Listing::Joining;
        dispatch_[hook].joining.push_back(&behaviour);
    }
}

namespace {
constexpr auto OrderBefore = [](std::uint64_t order, const auto& entry) { return order < entry.order; };
constexpr auto EntryBefore = [](const auto& entry, std::uint64_t order) { return entry.order < order; };
}  // namespace

void World::LeaveDispatch(Behaviour& behaviour) {
    for (int hook = 0; hook < 3; ++hook) {
        Behaviour::Listing& listing = behaviour.listing_[hook];
        DispatchList& list = dispatch_[hook];
        if (listing == Behaviour::Listing::Joining) {
            std::erase(list.joining, &behaviour);
        } else if (listing == Behaviour::Listing::Listed) {
            const auto found =
                std::lower_bound(list.entries.begin(), list.entries.end(), behaviour.registrationOrder_, EntryBefore);
            if (found != list.entries.end() && found->behaviour == &behaviour) {
                found->behaviour = nullptr;
                list.holes = true;
            }
        }
        listing = Behaviour::Listing::NotListed;
    }
}

std::size_t World::DispatchCount(int hook) const {
    const DispatchList& list = dispatch_.at(static_cast<std::size_t>(hook));
    return static_cast<std::size_t>(std::count_if(list.entries.begin(), list.entries.end(),
                                                  [](const DispatchEntry& entry) { return entry.behaviour != nullptr; })) +
           list.joining.size();
}

void World::Settle(Hook hook) {
    DispatchList& list = dispatch_[hook];
    if (list.holes) std::erase_if(list.entries, [](const DispatchEntry& entry) { return entry.behaviour == nullptr; });
    list.holes = false;
    // Few join at a time: each goes in at its place, by the order the behaviours were made, so the
    // frame calls them as before (no scratch buffer, so nothing is allocated once the list has
    // grown to the scene's size).
    for (Behaviour* joining : list.joining) {
        const std::uint64_t order = joining->registrationOrder_;
        list.entries.insert(std::upper_bound(list.entries.begin(), list.entries.end(), order, OrderBefore),
                            DispatchEntry{order, joining});
        joining->listing_[hook] = Behaviour::Listing::Listed;
    }
    list.joining.clear();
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

namespace {

// A pass over thousands of behaviours waits on memory more than it computes: each call first
// reads its behaviour and, most often, the behaviour's transform, which lie all over the heap. So
// the pass asks for them a few calls ahead (the behaviour first, its transform once the behaviour
// has had time to arrive). Only hints: nothing is read early that a call could change.
constexpr std::size_t BehaviourLookAhead = 8;
constexpr std::size_t TransformLookAhead = 4;

void PrefetchLines(const void* address) {
    const char* bytes = static_cast<const char*>(address);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
}

}  // namespace

void World::PrefetchAhead(const std::vector<DispatchEntry>& entries, std::size_t i, std::size_t count) {
    if (i + BehaviourLookAhead < count) {
        if (const Behaviour* ahead = entries[i + BehaviourLookAhead].behaviour) PrefetchLines(ahead);
    }
    if (i + TransformLookAhead < count) {
        if (const Behaviour* ahead = entries[i + TransformLookAhead].behaviour) PrefetchLines(ahead->transform_);
    }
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
                PrefetchAhead(list.entries, i, count);
                Behaviour* behaviour = list.entries[i].behaviour;
                if (!behaviour) continue;  // left during this pass
                call(*behaviour);
                if ((behaviour->unusedHooks_ & unusedBit) != 0) {
                    // It does not use this hook: it leaves this list for good.
                    list.entries[i].behaviour = nullptr;
                    list.holes = true;
                    behaviour->listing_[hook] = Behaviour::Listing::NotListed;
                }
            }
        } catch (const std::exception& exception) {
            Log::Exception(exception, list.entries[i].behaviour);
            ++i;
        } catch (...) {
            Log::Write(LogKind::Exception, "a non-standard exception was thrown", list.entries[i].behaviour);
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
        EndPhase(FramePhase::PhysicsStepHooks);
        ForEachSystem([this](WorldSystem& system) { system.Simulate(*this, Clock::FixedStep); });
        EndPhase(FramePhase::Simulation);
        ForEachSystem([this](WorldSystem& system) { system.DeliverContacts(*this); });
        EndPhase(FramePhase::Contacts);
        clock_.inPhysicsStep = false;
        routines_->ResumePhysicsStepWaiters();
        EndPhase(FramePhase::PhysicsStepRoutines);
    }
}

void World::Step(double frameSeconds) {
    double realSeconds = std::max(0.0, frameSeconds);
    if (wallClock_) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        realSeconds = std::max(0.0, now - clock_.realtimeSinceStartup);
    }
    if (phases_) phases_->BeginFrame();
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = realSeconds;
    clock_.realtimeSinceStartup += realSeconds;
    clock_.deltaTime = std::min(realSeconds, Clock::MaximumFrameTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    physicsAccumulator_ += clock_.deltaTime;

    ForEachSystem([this](WorldSystem& system) { system.BeginFrame(*this); });  // 1. input
    EndPhase(FramePhase::Input);
    RunStarts();  // 2.
    EndPhase(FramePhase::Starts);
    RunPhysicsSteps();  // 3.
    Dispatch(UpdateList, [](Behaviour& b) { b.OnUpdate(); });  // 4.
    EndPhase(FramePhase::Update);
    routines_->ResumeFrameWaiters();  // 5.
    EndPhase(FramePhase::FrameRoutines);
    ForEachSystem([this](WorldSystem& system) { system.Advance(*this, clock_.deltaTime); });  // 6. tweens
    EndPhase(FramePhase::Advance);
    Dispatch(LateUpdateList, [](Behaviour& b) { b.OnLateUpdate(); });  // 7.
    EndPhase(FramePhase::LateUpdate);
    ForEachSystem([this](WorldSystem& system) { system.Render(*this); });  // 8.
    EndPhase(FramePhase::Render);
    routines_->ResumeEndOfFrameWaiters();  // 9.
    EndPhase(FramePhase::EndOfFrameRoutines);
    scene_->RemoveDestroyed();
    templates_->RemoveDestroyed();
    ForEachSystem([this](WorldSystem& system) { system.AfterRemoval(*this); });
    EndPhase(FramePhase::Removal);
}

void World::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

}  // namespace engine
