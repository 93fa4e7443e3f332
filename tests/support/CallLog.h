#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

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

}  // namespace test_support
