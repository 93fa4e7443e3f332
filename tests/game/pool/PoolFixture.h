#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "game/pool/PoolManager.h"
#include "support/CallLog.h"

namespace pool_test {

// A pooled thing that reports its lifecycle and carries a value that copies keep.
class Crate : public engine::Behaviour {
public:
    int weight = 0;
    static inline test_support::CallLog* log = nullptr;

    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    ENGINE_INLINE_FIELDS(self, fields) { fields("weight", self.weight); }

private:
    void Add(const char* what) {
        if (log) log->Add(name(), what);
    }
};

// A second component type, for pools of the wrong type.
class Barrel : public engine::Behaviour {};

class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() { Crate::log = &calls; }
    ~PoolFixture() override { Crate::log = nullptr; }

    // A template outside the scene, placed away from the origin so that parenting shows whether
    // world placement is kept.
    engine::SceneObject& MakeTemplate(const std::string& name, bool active = true) {
        engine::SceneObject& made = world.templates().CreateObject(name);
        made.transform().position({1.0f, 2.0f, 3.0f});
        made.AddComponent<Crate>().weight = 7;
        made.SetActive(active);
        return made;
    }
    engine::SceneObject& MakeParent(const std::string& name) {
        engine::SceneObject& made = world.scene().CreateObject(name);
        made.transform().position({10.0f, 0.0f, 0.0f});
        return made;
    }
    game::Pool::PoolManager& MakeManager(engine::SceneObject* poolParent = nullptr) {
        auto& manager = world.scene().CreateObject("Pools").AddComponent<game::Pool::PoolManager>();
        manager._poolParent = poolParent;
        return manager;
    }
    int CountCalls(const std::string& line) const {
        int count = 0;
        for (const std::string& entry : calls.lines) count += entry == line ? 1 : 0;
        return count;
    }

    test_support::CallLog calls;  // outlives the world, whose teardown still reports
    engine::World world;
};

}  // namespace pool_test
