#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "AssetTestTypes.h"

namespace asset_test {
namespace {

using engine::SceneObject;

// Files that name each other load the same whichever of them is asked for first.
class LoadOrder : public AssetFixture {
protected:
    LoadOrder() : AssetFixture("loadorder") {}

    void FreshDatabase() {
        database = std::make_unique<engine::AssetDatabase>(world, DataFolder("loadorder"));
        engine::LoadReport projectReport;
        ASSERT_TRUE(database->LoadProject(projectReport)) << Lines(projectReport);
    }
};

constexpr const char* Base = "prefabs/vehicles/vehicle.json";
constexpr const char* Vehicle1 = "prefabs/vehicles/vehicle_1.json";
constexpr const char* Vehicle2 = "prefabs/vehicles/vehicle_2.json";
constexpr const char* Data1 = "data/merge/vehicle_1.json";
constexpr const char* Data2 = "data/merge/vehicle_2.json";

// The base prefab names the merge data of level 1, whose template is an instance of the base.
TEST_F(LoadOrder, APrefabAndTheDataOfItsOwnInstancesLoadInAnyOrder) {
    const std::vector<std::vector<const char*>> orders = {
        {Base, Vehicle1, Vehicle2, Data1, Data2},
        {Data1, Data2, Base, Vehicle1, Vehicle2},
        {Vehicle2, Data1, Base, Vehicle1, Data2},
        {Data2, Vehicle1, Base, Data1, Vehicle2},
    };
    for (const std::vector<const char*>& order : orders) {
        FreshDatabase();
        const std::string first = order.front();
        for (const char* path : order) EXPECT_TRUE(database->LoadAsset(path, report).has_value()) << first << ": " << path;
        ASSERT_EQ(Lines(report), "(no problems)") << first;

        SceneObject* base = database->LoadPrefab(Base, report);
        SceneObject* vehicle1 = database->LoadPrefab(Vehicle1, report);
        SceneObject* vehicle2 = database->LoadPrefab(Vehicle2, report);
        auto* data1 = database->Load<AssetMergeData>(Data1, report);
        auto* data2 = database->Load<AssetMergeData>(Data2, report);
        ASSERT_TRUE(base && vehicle1 && vehicle2 && data1 && data2) << first << ": " << Lines(report);

        EXPECT_EQ(base->GetComponent<AssetVehicle>()->mergeData.Get(), data1) << first;
        // The instances are whole copies: the base's values and children, then their own overrides.
        EXPECT_EQ(vehicle1->name(), "Vehicle1") << first;
        EXPECT_NE(vehicle1->transform().Find("Gfx"), nullptr) << first;
        EXPECT_EQ(vehicle1->GetComponent<AssetVehicle>()->mergeData.Get(), data1) << first;
        EXPECT_EQ(vehicle2->GetComponent<AssetVehicle>()->mergeData.Get(), data2) << first;
        EXPECT_EQ(data1->skinTemplate.Get(), vehicle1) << first;
        EXPECT_EQ(data2->skinTemplate.Get(), vehicle2) << first;
        EXPECT_NE(vehicle1, base);
        database.reset();
    }
}

struct CycleCase {
    const char* first;
    std::vector<std::string> lines;
};

// What truly cannot be built fails whichever file comes first, and takes nothing in with it.
TEST_F(LoadOrder, TrueCyclesAreReportedWhicheverFileComesFirst) {
    const std::vector<CycleCase> cases = {
        // A prefab containing a copy of itself, reached through a reference or directly.
        {"data/merge/loop.json",
         {"prefabs/loops/loop_b.json:4: LoopB: prefab: cycle of prefab instances: prefabs/loops/loop_a.json -> "
          "prefabs/loops/loop_b.json -> prefabs/loops/loop_a.json",
          "prefabs/loops/loop_a.json:1: prefab: 'prefabs/loops/loop_b.json' failed to load",
          "data/merge/loop.json:1: AssetMergeData.skinTemplate: 'prefabs/loops/loop_a.json' failed to load"}},
        {"prefabs/loops/loop_b.json",
         {"prefabs/loops/loop_a.json:1: prefab: cycle of prefab instances: prefabs/loops/loop_b.json -> "
          "prefabs/loops/loop_a.json -> prefabs/loops/loop_b.json",
          "prefabs/loops/loop_b.json:4: LoopB: prefab: 'prefabs/loops/loop_a.json' failed to load"}},
        // A prefab whose own value names a copy of it: the copy needs that value first.
        {"prefabs/loops/base.json",
         {"prefabs/loops/copy.json:1: prefab: cycle of prefab instances and references: prefabs/loops/base.json -> "
          "prefabs/loops/copy.json -> prefabs/loops/base.json ('prefabs/loops/base.json' needs this file to finish "
          "its values, and a copy of it needs them finished)",
          "prefabs/loops/base.json:4: Base: AssetVehicle.variant: 'prefabs/loops/copy.json' failed to load"}},
        {"prefabs/loops/copy.json",
         {"prefabs/loops/base.json:4: Base: AssetVehicle.variant: 'prefabs/loops/copy.json' holds nothing a reference "
          "can name yet: its root is a copy of a prefab whose values lead back here",
          "prefabs/loops/copy.json:1: prefab: 'prefabs/loops/base.json' failed to load"}},
    };
    for (const CycleCase& c : cases) {
        FreshDatabase();
        engine::LoadReport caseReport;
        const std::size_t templatesBefore = TemplateCount();
        EXPECT_FALSE(database->LoadAsset(c.first, caseReport).has_value()) << c.first;
        EXPECT_EQ(caseReport.Lines(), c.lines) << c.first;
        EXPECT_EQ(TemplateCount(), templatesBefore) << c.first;
        database.reset();
    }
}

}  // namespace
}  // namespace asset_test
