#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/time/World.h"

namespace test_support {

// A shared list of "who: what" lines that test behaviours append to, to check call order.
struct CallLog {
    std::vector<std::string> lines;

    void Add(const std::string& who, const std::string& what) { lines.push_back(who + ":" + what); }
    void Clear() { lines.clear(); }
};

// A behaviour that records every lifecycle hook into a CallLog.
class RecordingBehaviour : public engine::Behaviour {
public:
    CallLog* log = nullptr;  // test-owned, outlives the world
    std::string label = "b";

    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override { Add("update"); }
    void OnLateUpdate() override { Add("late"); }
    void OnPhysicsStep() override { Add("physics"); }
    void OnDestroy() override { Add("destroy"); }

    ENGINE_INLINE_FIELDS(self, fields) { fields("label", self.label); }

private:
    void Add(const char* what) {
        if (log) log->Add(label, what);
    }
};

// A world whose behaviours record into one log. The log is declared first: it outlives the world,
// whose teardown still reports.
class RecordingWorld : public ::testing::Test {
protected:
    CallLog log;
    engine::World world;

    // A recording behaviour on a new object of the live scene named `label`.
    RecordingBehaviour& Make(const std::string& label) {
        auto& behaviour = world.scene().CreateObject(label).AddComponent<RecordingBehaviour>();
        behaviour.log = &log;
        behaviour.label = label;
        return behaviour;
    }
};

}  // namespace test_support
