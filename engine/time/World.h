#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Clock.h"
#include "engine/time/FramePhaseClock.h"
#include "engine/time/WorldSystem.h"

namespace engine {

class Behaviour;

struct WorldOptions {
    // Stored settings; an in-memory store when none is given.
    std::unique_ptr<SettingsStore> settings;
    // Real time follows the wall clock instead of the frame times handed to Step. Windowed play
    // turns this on; headless runs keep a virtual clock so that they repeat exactly.
    bool wallClock = false;
};

// One game world: the live scene, the templates, the clocks, the routines, the stored settings and
// the facilities that take part in the frame. The most recently made world that still exists is
// the current one, which the static facades (Time, Physics, StoredSettings...) talk to.
class World {
public:
    explicit World(WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World& Current();
    static World* CurrentOrNull();

    Scene& scene() { return *scene_; }
    Scene& templates() { return *templates_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& Routines() { return *routines_; }
    SettingsStore& Settings() { return *settings_; }

    void SetTimeScale(double scale);
    // Restarts time since the scene was loaded.
    void MarkSceneLoaded() { clock_.sceneLoadTime = clock_.time; }

    // Runs one frame of the given length (real seconds; game time is scaled).
    void Step(double frameSeconds = 1.0 / 60.0);
    void StepFrames(int frames, double frameSeconds = 1.0 / 60.0);

    // Times the parts of each frame into `phases` from now on (none: stop). For profiling; the
    // clock must outlive the measuring.
    void MeasurePhases(FramePhaseClock* phases) { phases_ = phases; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        systems_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*systems_.back());
    }
    // The first system that is a T, or none. Input and physics facades ask many times a frame, so
    // a system once found is remembered in its type's slot: systems are only ever added at the
    // end, so the first match never changes while the world lasts.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
        for (const auto& system : systems_) {
            if (auto* typed = dynamic_cast<T*>(system.get())) {
                if (slot < foundSystems_.size()) foundSystems_[slot] = typed;
                return typed;
            }
        }
        return nullptr;
    }

    // Bookkeeping for behaviours, used by the object model.
    void Register(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    void ForgetDestroyedBehaviours();
    // A behaviour joins the per-frame lists once it is active, enabled and started, and leaves them
    // when it is disabled, deactivated or destroyed.
    void JoinDispatch(Behaviour& behaviour);
    void LeaveDispatch(Behaviour& behaviour);

    // Behaviours in the per-frame list of each hook (physics step, update, late update).
    std::size_t DispatchCount(int hook) const;

private:
    enum Hook { PhysicsStepList = 0, UpdateList = 1, LateUpdateList = 2 };

    // One hook's list: only behaviours that are active, enabled and started and use the hook, in
    // the order they were made, each beside its order so that the list is searched without reading
    // the behaviours. A behaviour that leaves leaves a hole; one that joins waits in `joining`. Both
    // are settled before the next pass, so the pass itself is only calls.
    struct DispatchEntry {
        std::uint64_t order;
        Behaviour* behaviour;  // none: a hole
    };
    struct DispatchList {
        std::vector<DispatchEntry> entries;
        std::vector<Behaviour*> joining;
        bool holes = false;
    };

    void RunStarts();
    void RunPhysicsSteps();
    template <class Call>
    void ForEachSystem(Call call);
    template <class Call>
    void Dispatch(Hook hook, Call call);
    void Settle(Hook hook);
    static void PrefetchAhead(const std::vector<DispatchEntry>& entries, std::size_t i, std::size_t count);
    static std::uint8_t HookBit(int hook);
    // A small number per system type asked for, in order of first ask (shared by all worlds).
    static std::size_t NextSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
    void EndPhase(FramePhase phase) {
        if (phases_) phases_->End(phase);
    }

    Clock clock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // Per system type (SystemSlot): the system GetSystem found, as the T* it returned. Types past
    // the last slot are searched every time.
    mutable std::array<void*, 32> foundSystems_{};
    // Non-owning views of the live behaviours; a behaviour leaves them before it is deleted.
    std::array<DispatchList, 3> dispatch_;
    std::vector<Behaviour*> startQueue_;
    std::uint64_t registered_ = 0;
    double physicsAccumulator_ = 0.0;
    bool wallClock_;
    std::chrono::steady_clock::time_point wallStart_;
    World* previousCurrent_;
    FramePhaseClock* phases_ = nullptr;
    // Declared last: the scenes go first, while everything their teardown may reach still exists.
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
