// The per-frame lists hold only behaviours that are active, enabled, started and use the hook, in
// the order they were made, kept up to date on enable, disable, activation and destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/time/World.h"
#include "support/CallLog.h"

namespace {

using test_support::CallLog;
using test_support::RecordingBehaviour;

constexpr int PhysicsStepHook = 0;
constexpr int UpdateHook = 1;
constexpr int LateUpdateHook = 2;

// Only a per-frame update.
class UpdateOnly final : public engine::Behaviour {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

// Enables (or disables) another behaviour from its own update.
class Enabler final : public engine::Behaviour {
public:
    engine::Behaviour* target = nullptr;
    bool enable = true;
    void OnUpdate() override {
        if (target) target->enabled(enable);
    }
};

class DispatchLists : public test_support::RecordingWorld {
protected:
    std::vector<std::string> Updates() const {
        std::vector<std::string> updates;
        for (const std::string& line : log.lines) {
            if (line.ends_with(":update")) updates.push_back(line.substr(0, line.find(':')));
        }
        return updates;
    }
};

TEST_F(DispatchLists, HoldOnlyStartedActiveEnabledBehavioursThatUseTheHook) {
    Make("a");
    Make("b");
    world.scene().CreateObject("idle").AddComponent<engine::Behaviour>();
    world.scene().CreateObject("updater").AddComponent<UpdateOnly>();
    EXPECT_EQ(world.DispatchCount(UpdateHook), 0u);  // none has started yet
    world.Step(0.02);
    // Each list keeps only those that override its hook, once the first pass has found out.
    EXPECT_EQ(world.DispatchCount(UpdateHook), 3u);
    EXPECT_EQ(world.DispatchCount(LateUpdateHook), 2u);
    EXPECT_EQ(world.DispatchCount(PhysicsStepHook), 2u);
}

TEST_F(DispatchLists, DisabledDeactivatedAndDestroyedBehavioursLeaveAtOnceAndComeBackInTheirPlace) {
    Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    auto& d = Make("d");
    world.Step();
    ASSERT_EQ(world.DispatchCount(UpdateHook), 4u);

    b.enabled(false);
    c.sceneObject().SetActive(false);
    engine::Destroy(d.sceneObject());
    EXPECT_EQ(world.DispatchCount(UpdateHook), 1u);
    EXPECT_EQ(world.DispatchCount(LateUpdateHook), 1u);
    log.Clear();
    world.Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a"}));

    c.sceneObject().SetActive(true);
    b.enabled(true);
    EXPECT_EQ(world.DispatchCount(UpdateHook), 3u);
    log.Clear();
    world.Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "c"}));  // the order they were made in
}

TEST_F(DispatchLists, ABehaviourDisabledDuringAPassIsNotCalledInIt) {
    auto& disabler = world.scene().CreateObject("disabler").AddComponent<Enabler>();
    auto& later = Make("later");
    world.Step();
    disabler.enable = false;
    disabler.target = &later;
    log.Clear();
    world.Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{}));
    EXPECT_EQ(log.lines.back(), "later:disable");  // and no late update after it
}

TEST_F(DispatchLists, ABehaviourEnabledDuringAPassJoinsTheNextPass) {
    auto& enabler = world.scene().CreateObject("enabler").AddComponent<Enabler>();
    auto& late = Make("late");
    world.Step();
    late.enabled(false);
    enabler.target = &late;
    log.Clear();
    world.Step();
    // Enabled during the update pass: its late update comes in this frame, its update in the next.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"late:enable", "late:late"}));
    log.Clear();
    world.Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"late"}));
}

TEST_F(DispatchLists, ABehaviourWaitingForItsStartIsNotInTheLists) {
    auto& a = Make("a");
    a.enabled(false);
    world.Step();
    EXPECT_FALSE(a.HasStarted());
    EXPECT_EQ(world.DispatchCount(UpdateHook), 0u);
    a.enabled(true);
    EXPECT_EQ(world.DispatchCount(UpdateHook), 0u);  // it joins once started
    log.Clear();
    world.Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(world.DispatchCount(UpdateHook), 1u);
}

}  // namespace
