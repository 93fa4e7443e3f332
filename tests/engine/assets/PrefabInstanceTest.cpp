/*
 * Checks that a prefab placed in another file, or instantiated into a scene, becomes a copy that
 * can differ without touching its source. Overrides are applied to the copy, references between
 * the prefab's own objects are led into the copy, and data assets and referenced prefabs stay
 * shared. The tests load templates through a database, find objects by slash-separated path with
 * At, and compare the copies with the templates they came from, often by pointer, because identity
 * is what separates a copied object from a shared one.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/MemoryAssetSource.h"

namespace asset_test {
namespace {

using engine::SceneObject;

class PrefabInstances : public AssetFixture {
protected:
    // Returns null after recording a failure, so callers assert on the result before using it.
    // ASSERT_NE cannot stand here, because a fatal assertion returns without a value and therefore
    // needs a void function.
    SceneObject* Load(const char* path) {
        SceneObject* root = database->LoadPrefab(path, report);
        EXPECT_NE(root, nullptr) << Lines(report);
        return root;
    }
};

// The object at the path must carry an AssetTarget, since the component is dereferenced without a
// check.
int Hits(const SceneObject& root, const std::string& path) { return At(root, path).GetComponent<AssetTarget>()->hits; }

TEST_F(PrefabInstances, AnOverrideChangesOnlyWhatItNames) {
    SceneObject* car = Load("prefabs/car.json");
    SceneObject* wheels = Load("prefabs/wheels.json");
    ASSERT_TRUE(car && wheels);

    const SceneObject& instance = At(*car, "Wheels");
    EXPECT_EQ(Hits(instance, "Wheel0"), 10);  // overridden
    EXPECT_EQ(Hits(instance, "Wheel1"), 2);   // as in the prefab
    EXPECT_FALSE(At(instance, "Wheel1").activeSelf());
    EXPECT_TRUE(At(instance, "Wheel0").activeSelf());
    EXPECT_EQ(At(instance, "Wheel0").transform().localPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(instance.transform().localPosition(), glm::vec3(0, 0, 1));  // the instance's own transform
    const auto* probe = instance.GetComponent<AssetProbe>();
    EXPECT_EQ(probe->label, "front");
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->byName, (std::map<std::string, int>{{"spare", 1}}));
    // The same pointer on both sides: the instance shares the data asset and does not get one of
    // its own.
    EXPECT_EQ(probe->table.Get(), wheels->GetComponent<AssetProbe>()->table.Get());
    // The instance's own reference points into the instance, not into the wheels prefab.
    EXPECT_EQ(probe->target.Get(), At(instance, "Wheel1").GetComponent<AssetTarget>());

    // The prefab the instance came from is untouched.
    EXPECT_EQ(Hits(*wheels, "Wheel0"), 1);
    EXPECT_TRUE(At(*wheels, "Wheel1").activeSelf());
    EXPECT_EQ(wheels->GetComponent<AssetProbe>()->label, "wheels");
    EXPECT_TRUE(wheels->GetComponent<AssetProbe>()->byName.empty());
}

TEST_F(PrefabInstances, OuterOverridesWinAndReachIntoRecordsListsAndMaps) {
    SceneObject* garage = Load("prefabs/garage.json");
    SceneObject* everything = Load("prefabs/everything.json");
    ASSERT_TRUE(garage && everything);
    // The value passes through three files: wheels.json gives 1, car.json overrides it with 10,
    // and garage.json with 20. The outermost override has to be applied last for 20 to remain.
    EXPECT_EQ(Hits(*garage, "Car1/Wheels/Wheel0"), 20);  // the garage's override beats the car's
    EXPECT_EQ(Hits(*garage, "Car1/Wheels/Wheel1"), 2);

    const SceneObject& copy = At(*garage, "Everything");
    const auto* probe = copy.GetComponent<AssetProbe>();
    // The list still has one element: the override changed the amount inside it from 5 to 6 and
    // did not append a record.
    ASSERT_EQ(probe->prices.size(), 1u);
    EXPECT_EQ(probe->prices[0].amount, 6);
    EXPECT_EQ(probe->prices[0].currency, "Coin");  // the record's other field stays
    // The original map has two entries and the copy three, so overrides on a map merge by key and
    // leave the entries they do not name.
    EXPECT_EQ(probe->byUnit,
              (std::map<AssetUnit, float>{{AssetUnit::Zombie_1, 0.5f}, {AssetUnit::Zombie_2, 3.0f}, {AssetUnit::Zombie_3, 1.5f}}));
    EXPECT_EQ(probe->object.Get(), &At(*garage, "Car1/Body"));  // "#..." in the garage starts at the garage
    EXPECT_EQ(probe->target.Get(), At(copy, "Button").GetComponent<AssetTarget>());
    EXPECT_FALSE(At(copy, "Button").GetComponent<AssetTarget>()->enabled());
    EXPECT_TRUE(At(copy, "Slots").transform().GetChild(1)->sceneObject().activeSelf());
    EXPECT_EQ(At(copy, "Gfx").transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_NEAR(At(copy, "Gfx").transform().localEulerAngles().z, 90.0f, 1e-3f);

    // The template keeps its own values and its own reference, although the copy in the garage
    // changed them.
    const auto* original = everything->GetComponent<AssetProbe>();
    EXPECT_EQ(original->prices[0].amount, 5);
    EXPECT_EQ(original->byUnit.size(), 2u);
    EXPECT_EQ(original->object.Get(), &At(*everything, "Gfx"));
}

TEST_F(PrefabInstances, ReferencesInsideAnInstantiatedPrefabPointAtTheCopyAndDataAssetsStayShared) {
    SceneObject* car = Load("prefabs/car.json");
    SceneObject* target = Load("prefabs/target.json");
    ASSERT_TRUE(car && target);
    // Loading by path gives the object the prefab already refers to, so comparing pointers below
    // proves sharing and not merely equal contents.
    const auto* table = database->Load<AssetTable>("data/table_2.json", report);

    // Two copies are needed to show that each refers to its own objects; with one alone, a
    // reference shared between copies would go unnoticed.
    SceneObject& first = world.scene().Instantiate(*car);
    SceneObject& second = world.scene().Instantiate(*car);
    for (SceneObject* copy : {&first, &second}) {
        const auto* probe = copy->GetComponent<AssetProbe>();
        EXPECT_EQ(probe->object.Get(), &At(*copy, "Body"));
        EXPECT_EQ(probe->target.Get(), At(*copy, "Wheels/Wheel0").GetComponent<AssetTarget>());
        EXPECT_EQ(probe->place.Get(), &At(*copy, "Wheels/Wheel1").transform());
        EXPECT_EQ(At(*copy, "Wheels").GetComponent<AssetProbe>()->target.Get(),
                  At(*copy, "Wheels/Wheel1").GetComponent<AssetTarget>());
        // Shared: the same data asset and the same prefab for every copy.
        EXPECT_EQ(probe->table.Get(), table);
        EXPECT_EQ(probe->prefab.Get(), target);
        EXPECT_EQ(probe->prefabTarget.Get(), target->GetComponent<AssetTarget>());
        // What LoadPrefab returns is a template; what Instantiate makes from it is an ordinary
        // object of the live scene.
        EXPECT_FALSE(copy->IsTemplate());
    }
    EXPECT_NE(first.GetComponent<AssetProbe>()->object.Get(), second.GetComponent<AssetProbe>()->object.Get());
}

TEST_F(PrefabInstances, AVariantIsAFileWhoseRootIsAnInstanceWithAdditions) {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    source->Set("base.json", R"({ "name": "Base", "components": [{ "component": "AssetTarget", "fields": { "hits": 1 } }],
                                  "children": [{ "name": "Part", "components": [{ "component": "AssetPlain" }] }] })");
    // An override key is an object path, a colon, a component and a field. In ":AssetTarget.hits"
    // the path is empty and means the instance's root, while "Part:AssetPlain.value" means its
    // child Part. The AssetPlain under "components" is added to the root beside the inherited
    // AssetTarget.
    source->Set("variant.json", R"({ "prefab": "base.json", "name": "Variant",
                                     "components": [{ "component": "AssetPlain", "fields": { "value": 4 } }],
                                     "children": [{ "name": "Extra" }],
                                     "overrides": { ":AssetTarget.hits": 2, "Part:AssetPlain.value": 3 } })");
    engine::AssetDatabase memory(world, std::move(source));
    SceneObject* variant = memory.LoadPrefab("variant.json", report);
    ASSERT_NE(variant, nullptr) << Lines(report);
    EXPECT_EQ(variant->name(), "Variant");
    EXPECT_EQ(variant->GetComponent<AssetTarget>()->hits, 2);
    EXPECT_EQ(variant->GetComponent<AssetPlain>()->value, 4);
    EXPECT_EQ(At(*variant, "Part").GetComponent<AssetPlain>()->value, 3);
    // Inherited children come first, then the variant's additions: Part has index 0 and Extra
    // index 1.
    EXPECT_EQ(variant->transform().childCount(), 2);
    EXPECT_EQ(variant->transform().GetChild(1)->name(), "Extra");
    // Checked after the variant was built from it, so an override written through to the base
    // would show as 2.
    EXPECT_EQ(memory.LoadPrefab("base.json", report)->GetComponent<AssetTarget>()->hits, 1);
}

}  // namespace
}  // namespace asset_test
