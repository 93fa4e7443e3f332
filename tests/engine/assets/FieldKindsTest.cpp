/*
 * Loads prefabs and data assets from the test project through the fixture's AssetDatabase and
 * compares the resulting objects with what their JSON files describe. References are compared by
 * address, so a check passes only for the very same object and not for an equal copy. Each test
 * starts with its own world, database and report, and the report's lines are printed when a load
 * that must succeed returns null.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/core/Layers.h"

namespace asset_test {
namespace {

using engine::LoadReport;
using engine::SceneObject;

class FieldKinds : public AssetFixture {};

SceneObject& Child(SceneObject& parent, const std::string& path) {
    engine::Transform* found = parent.transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->sceneObject();
}

// The expected values mostly differ from the defaults in AssetProbe, so a field that the loader
// skips shows up as a failure.
TEST_F(FieldKinds, EveryKindIsReadFromItsJsonForm) {
    SceneObject* root = database->LoadPrefab("prefabs/everything.json", report);
    ASSERT_NE(root, nullptr) << Lines(report);
    EXPECT_TRUE(root->IsTemplate());
    EXPECT_EQ(root->layer(), engine::Layers::IndexOf("GridBox"));
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 1e-3f);

    const auto* probe = root->GetComponent<AssetProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -12);
    // 200 is above 127, so it would come out negative if the byte were read as signed.
    EXPECT_EQ(probe->small, 200);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "all kinds");
    EXPECT_EQ(probe->size, glm::vec2(1, 2));
    EXPECT_EQ(probe->offset, glm::vec3(0.5f, -1, 3));
    EXPECT_EQ(probe->weights, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // The rotation is held as a quaternion, so the angle comes back through trigonometry and is
    // compared with a tolerance.
    EXPECT_NEAR(engine::EulerFromQuat(probe->turn).y, 45.0f, 1e-3f);
    EXPECT_EQ(probe->tint, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
    // A mask has one bit per layer index: layers at 1 and 3, for instance, would give 2 | 8 = 10.
    // Looking the indexes up keeps the check independent of the order in the project table.
    EXPECT_EQ(probe->mask.value, (1u << engine::Layers::IndexOf("Entity")) | (1u << engine::Layers::IndexOf("Enemy")));
    // Zombie_3 stands at position 3 in the enum but has the value 7, so counting positions would
    // give the wrong unit.
    EXPECT_EQ(probe->unit, AssetUnit::Zombie_3);

    SceneObject& gfx = Child(*root, "Gfx");
    SceneObject& button = Child(*root, "Button");
    SceneObject& slots = Child(*root, "Slots");
    // Stops the test here if the count is wrong, because both children are dereferenced next.
    ASSERT_EQ(slots.transform().childCount(), 2);
    SceneObject& slot0 = slots.transform().GetChild(0)->sceneObject();
    SceneObject& slot1 = slots.transform().GetChild(1)->sceneObject();
    EXPECT_EQ(probe->object.Get(), &gfx);
    EXPECT_EQ(probe->target.Get(), button.GetComponent<AssetTarget>());
    EXPECT_EQ(probe->place.Get(), &slot1.transform());  // "Slot[1]" is the second object named Slot
    EXPECT_FALSE(slot1.activeSelf());

    // Asking for the same paths again must give the objects that the probe's references already
    // point to, since the database shares what it has loaded.
    LoadReport dataReport;
    AssetTable* table = database->Load<AssetTable>("data/table_1.json", dataReport);
    EXPECT_EQ(probe->table.Get(), table);
    SceneObject* target = database->LoadPrefab("prefabs/target.json", dataReport);
    ASSERT_NE(target, nullptr) << Lines(dataReport);
    EXPECT_EQ(probe->prefab.Get(), target);
    EXPECT_EQ(probe->prefabTarget.Get(), target->GetComponent<AssetTarget>());

    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0].Get(), button.GetComponent<AssetTarget>());
    EXPECT_EQ(probe->targets[1].Get(), slot0.GetComponent<AssetTarget>());
    // An empty reference keeps its place in the list, so the size stays 3.
    EXPECT_EQ(probe->targets[2].Get(), nullptr);
    ASSERT_EQ(probe->prices.size(), 1u);
    EXPECT_EQ(probe->prices[0].amount, 5);
    EXPECT_EQ(probe->prices[0].currency, "Coin");
    EXPECT_EQ(probe->byName, (std::map<std::string, int>{{"first", 1}, {"second", 2}}));
    EXPECT_EQ(probe->byUnit, (std::map<AssetUnit, float>{{AssetUnit::Zombie_1, 0.5f}, {AssetUnit::Zombie_3, 1.5f}}));
    ASSERT_EQ(probe->byTable.size(), 2u);
    // A reference used as a map key is found again through a new Ref to the same asset.
    EXPECT_EQ(probe->byTable.at(engine::Ref<AssetTable>(table)), 1);
    ASSERT_EQ(probe->byObject.size(), 2u);
    EXPECT_EQ(probe->byObject.at(engine::Ref<SceneObject>(gfx)), "graphics");
    EXPECT_EQ(probe->byObject.at(engine::Ref<SceneObject>(slot1)), "second slot");
    ASSERT_EQ(probe->byNumber.count(3), 1u);
    EXPECT_EQ(probe->byNumber.at(3).currency, "Gem");
    EXPECT_EQ(probe->price.amount, 7);

    const auto& listeners = probe->onHit.BoundListeners();
    // The listeners keep the order of the file. Their arguments are variants, and std::get throws
    // on another alternative, so the checks below prove the argument's type as well as its value.
    ASSERT_EQ(listeners.size(), 4u);
    EXPECT_EQ(listeners[1].method, "Add");
    EXPECT_EQ(std::get<int>(listeners[1].argument), 5);
    EXPECT_EQ(std::get<std::string>(listeners[2].argument), "hello");
    EXPECT_EQ(std::get<engine::RefBase>(listeners[3].argument).GetObject(), &gfx);

    const auto* plain = root->GetComponent<AssetPlain>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->value, 9);
    EXPECT_EQ(gfx.tag(), "Vehicle");
}

// References inside a prefab must be redirected when it is instantiated; otherwise the copy's
// event would change the template's button and leave the copy's at zero.
TEST_F(FieldKinds, BoundListenersCallTheirMethodsWithTheirArguments) {
    SceneObject* root = database->LoadPrefab("prefabs/everything.json", report);
    ASSERT_NE(root, nullptr) << Lines(report);
    SceneObject& copy = world.scene().Instantiate(*root);
    auto* probe = copy.GetComponent<AssetProbe>();
    auto* button = copy.transform().Find("Button")->sceneObject().GetComponent<AssetTarget>();
    // One call runs all four listeners, and each leaves its own trace on the button: Hit counts,
    // Add stores 5, Say stores the word and Take stores the object.
    probe->onHit.Invoke();
    EXPECT_EQ(button->hits, 1);
    EXPECT_EQ(button->lastAmount, 5);
    EXPECT_EQ(button->lastWord, "hello");
    EXPECT_EQ(button->lastObject.Get(), &copy.transform().Find("Gfx")->sceneObject());  // the copy's, not the template's
}

TEST_F(FieldKinds, DataAssetsAreLoadedOncePerPathAndShared) {
    AssetTable* first = database->Load<AssetTable>("data/table_1.json", report);
    ASSERT_NE(first, nullptr) << Lines(report);
    // Different spellings of one path must lead to the same cached asset, or references to it
    // would stop being equal.
    EXPECT_EQ(database->Load<AssetTable>("data/./table_1.json", report), first);
    EXPECT_EQ(database->Load<AssetTable>("data//table_1.json", report), first);
    EXPECT_EQ(first->name(), "table_1");  // the file's name unless the file names it
    EXPECT_EQ(first->assetPath(), "data/table_1.json");
    EXPECT_EQ(first->level, 1);
    ASSERT_EQ(first->prices.size(), 2u);
    EXPECT_EQ(first->prices[1].amount, 25);

    // The two tables refer to each other.
    AssetTable* second = first->next.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Second");
    // The circle closes on the first table itself: loading the second one must not create another
    // copy of the first.
    EXPECT_EQ(second->next.Get(), first);
    EXPECT_EQ(database->Load<AssetTable>("data/table_2.json", report), second);
    EXPECT_FALSE(report.HasErrors()) << Lines(report);
}

// Each mismatch returns null and adds one line to the shared report, so the text below also fixes
// the order of the calls.
TEST_F(FieldKinds, AFileOfTheWrongKindIsReported) {
    EXPECT_EQ(database->Load<AssetTable>("prefabs/target.json", report), nullptr);
    EXPECT_EQ(database->LoadPrefab("data/table_1.json", report), nullptr);
    EXPECT_EQ(database->LoadPrefab("scenes/main.json", report), nullptr);
    EXPECT_EQ(Lines(report),
              "prefabs/target.json: expected a data asset, but the file holds a prefab\n"
              "data/table_1.json: expected a prefab, but the file holds a data asset\n"
              "scenes/main.json: expected a prefab, but the file holds a scene\n");
}

}  // namespace
}  // namespace asset_test
