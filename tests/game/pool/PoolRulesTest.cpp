/*
 * Checks the asset rules for pools by writing a scene and its prefabs, changing one thing in them
 * and comparing the problem lines that validation reports. The fixture's SetUp writes a scene that
 * passes, and the tests after the first edit it with Replace or through a Broken row before they
 * look at the result. An expected line joins the position found by At, the path of the object and
 * field, and the message. The tests written out in full compare the whole list of lines, so an
 * additional problem fails them just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"

namespace pool_rules_test {
namespace {

using rules_test::Broken;

constexpr const char* Scene = "scenes/main.json";
// This text is itself a comment inside the scene's JSON, so the unedited scene still loads. It
// stands after the last entry, which is why the texts put in its place begin with a comma. The
// entries before it are _pools[0] to _pools[5], so the first one added is _pools[6].
constexpr const char* Extra = "/* extra entry */";  // where a case adds a seventh entry

// A scene that builds the five vehicle pools the game takes and one scene-object pool.
class PoolRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        WriteVehicles();
        // The name matters as well as the path. The scene's dust entry leaves its itemType empty,
        // and the ItemTypeTwiceInOneKind row shows that such a scene-object pool goes by its
        // template's name, so a new entry called 'Dust' collides with _pools[5]. The prefab has no
        // components, which makes it a template without an Entity too.
        Write("prefabs/fx/dust.json", R"({ "name": "Dust" })");
        // Rows further down depend on the exact texts and numbers here. The initial counts are 4,
        // 2, 1 and 3, and the entries for Vehicle_4 and Vehicle_5 leave theirs out and add
        // nothing, so the scene makes 10 objects up front. Changing a count shifts the budget
        // case, and rewording an entry breaks the replacements that search for it.
        Write(Scene, R"({
  "scene": "Main",
  "objects": [
    { "name": "Pools",
      "components": [
        { "component": "PoolManager" },
        { "component": "PoolCreateController", "fields": {
          "_pools": [
            { "itemType": "Vehicle_1", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_1.json", "parent": "#Pools", "initialObjectCount": 4 },
            { "itemType": "Vehicle_2", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_2.json", "parent": "#Pools", "initialObjectCount": 2 },
            { "itemType": "Vehicle_3", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_3.json", "parent": "#Pools", "initialObjectCount": 1 },
            { "itemType": "Vehicle_4", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_4.json", "parent": "#Pools" },
            { "itemType": "Vehicle_5", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_5.json", "parent": "#Pools" },
            { "itemType": "", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 3 }
            /* extra entry */
          ] } }
      ] }
  ]
}
)");
    }
};

// The baseline for the other tests: if the unedited scene had a problem of its own, their expected
// lists of exactly one line would no longer match.
TEST_F(PoolRules, TheVehiclePoolsOfTheGameAreClean) {
    ExpectNoProblems();
}

// Position of a problem that belongs to the list as a whole. A missing vehicle pool has no entry
// of its own to point at, so it is reported at this key.
constexpr const char* PoolsField = "\"_pools\"";

class PoolEntryProblems : public rules_test::BrokenCases<PoolRules> {};

TEST_P(PoolEntryProblems, AreOneLineAtTheEntry) { ExpectTheOneProblem(); }

// A row holds the case name, the file, the text to replace, its replacement, the text whose
// position is expected, the field's path and the message. The budget row fills the scene to its
// limit exactly: 10 objects from the fixture, four pools of 1000 and one of 990 make 5000, so the
// single object of 'Grit' in _pools[11] is the first over it. The missing-pool row turns Vehicle_3
// into a scene-object pool, which is valid as an entry but does not count as the ComponentPool the
// game looks for.
INSTANTIATE_TEST_SUITE_P(
    PoolRules, PoolEntryProblems,
    ::testing::Values(
        Broken{"UnknownKind", Scene, Extra,
               R"(, { "itemType": "Spark", "poolType": "ScenePool", "templateObject": "prefabs/fx/dust.json" })",
               R"("ScenePool")", "Pools: PoolCreateController._pools[6].poolType",
               "'ScenePool' is not a kind of pool (SceneObjectPool or ComponentPool): the entry is skipped in "
               "play"},
        Broken{
            "UnknownClass", Scene, Extra,
            R"(, { "itemType": "Spark", "poolType": "ComponentPool", "Ttype": "Particle", "templateObject": "prefabs/fx/dust.json" })",
            R"("Particle")", "Pools: PoolCreateController._pools[6].Ttype",
            "'Particle' is not a class that pools can hold (EnemyCombatBehaviour, Entity or BodyPart): the "
            "entry is skipped in play"},
        Broken{
            "NoItemType", Scene, Extra,
            R"(, { "itemType": "", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_1.json" })",
            R"("itemType": "", "poolType": "ComponentPool")", "Pools: PoolCreateController._pools[6].itemType",
            "is empty: a component pool is only found by its item type"},
        Broken{
            "TemplateWithoutTheClass", Scene, Extra,
            R"(, { "itemType": "Truck", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/fx/dust.json" })",
            R"("Truck")", "Pools: PoolCreateController._pools[6].templateObject",
            "'Dust' has no Entity on its root: a pool of Entity cannot be built from it"},
        Broken{"NoTemplate", Scene, Extra,
               R"(, { "itemType": "Spark", "poolType": "SceneObjectPool", "templateObject": null })", R"("templateObject": null)",
               "Pools: PoolCreateController._pools[6].templateObject", "is not set: the pool has nothing to clone"},
        Broken{"NegativeCount", Scene, R"("prefabs/fx/dust.json", "initialObjectCount": 3)",
               R"("prefabs/fx/dust.json", "initialObjectCount": -3)", R"("initialObjectCount": -3)",
               "Pools: PoolCreateController._pools[5].initialObjectCount", "is -3: it must be 0 or more"},
        Broken{"CountOverThePoolLimit", Scene, R"("prefabs/fx/dust.json", "initialObjectCount": 3)",
               R"("prefabs/fx/dust.json", "initialObjectCount": 2147483647)", R"("initialObjectCount": 2147483647)",
               "Pools: PoolCreateController._pools[5].initialObjectCount",
               "is 2147483647: a pool makes at most 1000 objects up front, so it is built empty"},
        Broken{
            "CountsOverTheScenesBudget", Scene, Extra,
            R"(, { "itemType": "Sparks", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 1000 },
                       { "itemType": "Smoke", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 1000 },
                       { "itemType": "Ash", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 1000 },
                       { "itemType": "Soot", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 1000 },
                       { "itemType": "Mud", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 990 },
                       { "itemType": "Grit", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json", "initialObjectCount": 1 })",
            R"("Grit")", "Pools: PoolCreateController._pools[11].initialObjectCount",
            "is 1: with the 5000 objects the scene's pools make before it, that is over the budget of 5000 "
            "pooled objects per scene, so it is built empty"},
        Broken{"ItemTypeTwiceInOneKind", Scene, Extra,
               R"(, { "itemType": "Dust", "poolType": "SceneObjectPool", "templateObject": "prefabs/fx/dust.json" })",
               R"("itemType": "Dust")", "Pools: PoolCreateController._pools[6].itemType",
               "'Dust' is already the item type of _pools[5]: the pool built first is kept and this entry builds "
               "nothing"},
        Broken{"MissingVehiclePool", Scene, R"("itemType": "Vehicle_3", "poolType": "ComponentPool")",
               R"("itemType": "Vehicle_3", "poolType": "SceneObjectPool")", PoolsField,
               "Pools: PoolCreateController._pools",
               "has no ComponentPool of Entity for 'Vehicle_3': the game takes one, and finds none (\"Pool "
               "doesn't exists!\")"}),
    rules_test::BrokenName);

TEST_F(PoolRules, AClassThisGameCannotPoolIsReported) {
    // As in a build without that class: nothing has said how it is pooled.
    const auto previous = game::Pool::PoolCreateController::SetPoolClass(game::Pool::PoolClasses::BodyPart, nullptr);
    // The dust prefab has no BodyPart either, yet one line is expected, about Ttype: an entry
    // whose class cannot be pooled is not also reported for its template.
    Replace(
        Scene, Extra,
        R"(, { "itemType": "head", "poolType": "ComponentPool", "Ttype": "BodyPart", "templateObject": "prefabs/fx/dust.json" })");
    const std::vector<std::string> lines = Validate();
    // The registration is set through a static call and outlives this test's fixture, so it is
    // restored right after validating and before the comparison. Left at null, it would still be
    // missing for later tests in the same process.
    game::Pool::PoolCreateController::SetPoolClass(game::Pool::PoolClasses::BodyPart, previous);
    EXPECT_EQ(lines, std::vector<std::string>{At(Scene, R"("Ttype": "BodyPart")") +
                                              ": Pools: PoolCreateController._pools[6].Ttype: this game has no "
                                              "BodyPart to pool: the entry builds nothing in play"});
}

TEST_F(PoolRules, PoolsNeedAnActivePoolManagerInTheirScene) {
    // Taken before the edit, yet still right after it: the PoolManager entry is alone on its line
    // and the line break stays, so the controller below does not move.
    const std::string expected =
        At(Scene, "\"component\": \"PoolCreateController\"") +
        ": Pools: a PoolCreateController needs an active PoolManager in its scene: none of its pools is built";
    Replace(Scene, R"({ "component": "PoolManager" },)", "");
    EXPECT_EQ(Validate(), std::vector<std::string>{expected});

    // The manager was removed above, so this inactive one is the scene's only PoolManager, and it
    // must count as none at all.
    Replace(Scene, R"({ "name": "Pools",)",
            R"({ "name": "Registry", "active": false, "components": [{ "component": "PoolManager" }] },
    { "name": "Pools",)");
    // The position is looked up again instead of reusing the earlier string, because the inserted
    // object adds a line above the controller and moves it down.
    EXPECT_EQ(Validate(), std::vector<std::string>{At(Scene, "\"component\": \"PoolCreateController\"") +
                                                   ": Pools: a PoolCreateController needs an active PoolManager in "
                                                   "its scene: none of its pools is built"});
}

TEST_F(PoolRules, AnItemTypeBuiltByTwoControllersIsReportedAtTheOneBuiltLater) {
    // The new object goes in front of 'Pools', and the replacement ends with the text it replaced
    // so that the old object continues unchanged. The added controller has neither a PoolManager
    // beside it nor pools for the other four vehicles, and neither is reported: both are looked
    // for in the scene, not in each controller. The itemType text now occurs twice, so At is also
    // given the name of 'Pools' to find the later one.
    Replace(Scene, R"({ "name": "Pools",)",
            R"({ "name": "MorePools", "components": [{ "component": "PoolCreateController", "fields": {
      "_pools": [{ "itemType": "Vehicle_1", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_1.json" }] } }] },
    { "name": "Pools",)");
    // The scene's controllers build their pools in scene order: the one above comes first.
    EXPECT_EQ(Validate(),
              std::vector<std::string>{
                  At(Scene, R"("itemType": "Vehicle_1")", "\"name\": \"Pools\"") +
                  ": Pools: PoolCreateController._pools[0].itemType: 'Vehicle_1' is already a "
                  "ComponentPool of 'MorePools': the pool built first is kept and this entry builds nothing"});
}

}  // namespace
}  // namespace pool_rules_test
