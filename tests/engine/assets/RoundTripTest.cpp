/*
 * Checks that what SceneWriter writes can be loaded again as the same thing, and that writing
 * changes nothing. Round trips write a tree, load its text in a second world with its own
 * database, write that once more and compare the two trees with Difference, which forgives
 * rounding. Further tests cover dumps around a validation run, references that cannot be written,
 * and maps keyed by objects, whose written order must not depend on handles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/MemoryAssetSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"

namespace asset_test {
namespace {

using engine::Json;
using engine::SceneObject;

// Loads every JSON file of the folder into memory, so that a test can add a written file to the
// project without touching the disk. Each listed file has to be readable, because its text is
// dereferenced unchecked.
std::unique_ptr<engine::MemoryAssetSource> CopyOf(const std::filesystem::path& folder) {
    auto copy = std::make_unique<engine::MemoryAssetSource>();
    const engine::FolderAssetSource disk(folder);
    for (const std::string& path : disk.ListJsonFiles()) copy->Set(path, *disk.Read(path).text);
    return copy;
}

// The first place two written trees differ, or empty. Numbers may differ by rounding only (Euler
// angles go through a quaternion and back).
std::string Difference(const Json& a, const Json& b, const std::string& at = "$") {
    // Numbers are handled before the types are compared, because the JSON library gives 2 and 2.0
    // different types although they mean the same here. The tolerance is absolute: 90 and 90.00005
    // match, 90 and 90.001 do not.
    if (a.is_number() && b.is_number()) {
        return std::abs(a.get<double>() - b.get<double>()) <= 1e-4 ? "" : at + ": " + a.dump() + " vs " + b.dump();
    }
    if (a.type() != b.type()) return at + ": " + a.dump() + " vs " + b.dump();
    if (a.is_array()) {
        // Equal sizes are settled first, so that the index used on b below is always in range.
        if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items";
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The recursion extends the path as it descends, giving for example
            // "$.objects[2].tag", and the first difference found is passed straight up.
            if (std::string d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
        }
        return {};
    }
    if (a.is_object()) {
        // With equal sizes, finding every key of a in b proves that the key sets are the same, so
        // b needs no pass of its own.
        if (a.size() != b.size()) return at + ": " + a.dump() + " vs " + b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Has to come before b[it.key()]: on a const object the library's operator[] requires
            // the key to exist.
            if (!b.contains(it.key())) return at + "." + it.key() + " is missing";
            if (std::string d = Difference(it.value(), b[it.key()], at + "." + it.key()); !d.empty()) return d;
        }
        return {};
    }
    // Strings, booleans and nulls end up here and must match exactly.
    return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

class RoundTrip : public AssetFixture {
protected:
    // A second world whose assets are the test project plus one written file.
    struct Reloaded {
        // Declared before the database, so it is destroyed after the database that was built on
        // it.
        engine::World world;
        std::unique_ptr<engine::AssetDatabase> database;
        engine::LoadReport report;
    };
    // Puts the text at the given path among the project's files and loads the project, but leaves
    // loading the written file to the caller. The result of LoadProject is not checked here; its
    // problems stay in the report, which the tests print when a later step fails. The struct lives
    // on the heap, so the world keeps its address when the result is returned.
    std::unique_ptr<Reloaded> Reload(const std::string& path, const std::string& text) {
        auto reloaded = std::make_unique<Reloaded>();
        auto source = CopyOf(DataFolder("project"));
        source->Set(path, text);
        reloaded->database = std::make_unique<engine::AssetDatabase>(reloaded->world, std::move(source));
        reloaded->database->LoadProject(reloaded->report);
        return reloaded;
    }
};

TEST_F(RoundTrip, ALoadedSceneWrittenBackLoadsAsTheSameTree) {
    ASSERT_EQ(engine::SceneLoader(*database).Load("scenes/main.json", report).size(), 3u) << Lines(report);
    engine::SceneWriter writer(database.get());
    const Json first = writer.Write(world.scene(), "Main");
    EXPECT_TRUE(writer.problems().empty()) << writer.problems().front();
    const std::string text = engine::SceneWriter::ToText(first);

    const auto reloaded = Reload("scenes/dump.json", text);
    const std::vector<SceneObject*> roots = engine::SceneLoader(*reloaded->database).Load("scenes/dump.json", reloaded->report);
    ASSERT_EQ(roots.size(), 3u) << Lines(reloaded->report) << text;
    engine::SceneWriter again(reloaded->database.get());
    const Json second = again.Write(reloaded->world.scene(), "Main");
    // Trees are compared and not their texts, because rotations may come back with slightly
    // different digits.
    EXPECT_EQ(Difference(first, second), "") << text;

    // The same tree, with its references pointing into the new one and its overrides kept.
    const SceneObject& level = *roots[1];
    // Roots keep the order of the file, so index 1 is the level here, and index 2 is the hidden
    // object both in roots and in the written "objects". The pointers compared belong to the
    // second world, which shows that the reference was resolved there.
    EXPECT_EQ(roots[0]->GetComponent<AssetProbe>()->target.Get(), At(level, "Wheels/Wheel0").GetComponent<AssetTarget>());
    EXPECT_EQ(At(level, "Wheels/Wheel0").GetComponent<AssetTarget>()->hits, 10);
    EXPECT_FALSE(At(level, "Wheels/Wheel1").activeSelf());
    EXPECT_EQ(At(level, "Wheels").GetComponent<AssetProbe>()->label, "front");
    EXPECT_EQ(level.GetComponent<AssetProbe>()->prefab.Get(),
              reloaded->database->LoadPrefab("prefabs/target.json", reloaded->report));
    // The headers: name, tag, layer, active, a behaviour's enabled flag and the transform.
    const SceneObject& hidden = *roots[2];
    EXPECT_EQ(hidden.name(), "Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.tag(), "Enemy");
    // The file holds the layer's name, which loading turns back into an index.
    EXPECT_EQ(hidden.layer(), engine::Layers::IndexOf("GridBox"));
    EXPECT_FALSE(hidden.GetComponent<AssetTarget>()->enabled());
    EXPECT_EQ(hidden.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(hidden.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hidden.transform().localScale(), glm::vec3(2));
    EXPECT_EQ(level.tag(), "Vehicle");
    EXPECT_EQ(level.layer(), engine::Layers::IndexOf("Entity"));
    EXPECT_TRUE(level.activeSelf());
    EXPECT_EQ(At(level, "Body").transform().localScale(), glm::vec3(2, 1, 4));
    // Defaults are left out of the file.
    const Json& hiddenWritten = first["objects"][2];
    EXPECT_EQ(hiddenWritten["tag"], "Enemy");
    EXPECT_EQ(hiddenWritten["layer"], "GridBox");
    EXPECT_EQ(hiddenWritten["active"], false);
    EXPECT_EQ(hiddenWritten["components"][0]["enabled"], false);
    EXPECT_EQ(hiddenWritten["transform"]["position"], Json::parse("[1, 2, 3]"));
    const Json& cameraWritten = first["objects"][0];
    // Absence is tested with contains, since reading a missing key from a const tree is not
    // allowed.
    EXPECT_FALSE(cameraWritten.contains("tag") || cameraWritten.contains("layer") || cameraWritten.contains("active") ||
                 cameraWritten.contains("transform") || cameraWritten["components"][0].contains("enabled"))
        << cameraWritten.dump();
}

TEST_F(RoundTrip, DumpingAndValidatingLeaveASceneAsItWas) {
    engine::SceneLoader(*database).Load("scenes/main.json", report);
    ASSERT_FALSE(report.HasErrors()) << Lines(report);
    // A UI element moved by code after it was placed: its position lives in its transform.
    SceneObject& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& label = world.scene().CreateObject("Label", &canvas.transform());
    label.AddComponent<engine::UIElement>();
    // Lets the element be placed before the code below moves it. No step follows the move, so the
    // writer has to take the position from the transform.
    world.Step();
    label.transform().localPosition({40.0f, -25.0f, 0.0f});

    // Each call uses a new writer, so two dumps can differ only through the scene or through what
    // writing did to it.
    const auto dump = [&] {
        engine::SceneWriter writer(database.get());
        return engine::SceneWriter::ToText(writer.Write(world.scene(), "Main"));
    };
    const std::string before = dump();
    // The transform's (40, -25) must come out as the element's anchored position.
    EXPECT_NE(before.find("\"anchoredPosition\": [40.0, -25.0]"), std::string::npos) << before;
    // A second dump equal to the first shows that writing leaves the scene alone, so a difference
    // after validation would come from the validator.
    EXPECT_EQ(dump(), before);

    engine::LoadReport validation;
    // Runs on the same database the live scene was loaded from, where a side effect on shared
    // assets or on the scene could show.
    engine::AssetValidator(*database).Run(validation);
    EXPECT_FALSE(validation.HasErrors()) << Lines(validation);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(label.transform().localPosition(), glm::vec3(40.0f, -25.0f, 0.0f));
}

TEST_F(RoundTrip, EveryFieldKindSurvivesAnInstanceWrittenAsAPrefab) {
    SceneObject* everything = database->LoadPrefab("prefabs/everything.json", report);
    ASSERT_NE(everything, nullptr) << Lines(report);
    SceneObject& copy = world.scene().Instantiate(*everything);
    engine::SceneWriter writer(database.get());
    const Json first = writer.WritePrefab(copy);
    EXPECT_TRUE(writer.problems().empty()) << writer.problems().front();
    // Two hex digits each for red, green, blue and alpha: ff is 1, 80 is 128/255 or about 0.5, and
    // 00 is 0.
    EXPECT_EQ(first["components"][0]["fields"]["tint"], "#ff800080");
    EXPECT_EQ(first["components"][0]["fields"]["speed"], 2.5);
    // "#" starts at the object being written, the index in brackets picks among siblings with the
    // same name, and the part after the colon names the component. A reference to another prefab,
    // as in the next check, starts with its file path instead.
    EXPECT_EQ(first["components"][0]["fields"]["place"], "#Slots/Slot[1]:Transform");
    EXPECT_EQ(first["components"][0]["fields"]["prefabTarget"], "prefabs/target.json:AssetTarget");

    const std::string text = engine::SceneWriter::ToText(first);
    const auto reloaded = Reload("prefabs/dump.json", text);
    SceneObject* loaded = reloaded->database->LoadPrefab("prefabs/dump.json", reloaded->report);
    ASSERT_NE(loaded, nullptr) << Lines(reloaded->report) << text;
    engine::SceneWriter again(reloaded->database.get());
    EXPECT_EQ(Difference(first, again.WritePrefab(*loaded)), "") << text;

    SceneObject& reloadedCopy = reloaded->world.scene().Instantiate(*loaded);
    // Comparing trees shows only that the listener was written alike. Invoking it shows that
    // target, method and arguments were bound again, and to the objects of this copy: Button
    // receives the call, and the object it is handed is this copy's Gfx.
    reloadedCopy.GetComponent<AssetProbe>()->onHit.Invoke();
    const auto* button = At(reloadedCopy, "Button").GetComponent<AssetTarget>();
    EXPECT_EQ(button->hits, 1);
    EXPECT_EQ(button->lastAmount, 5);
    EXPECT_EQ(button->lastObject.Get(), &At(reloadedCopy, "Gfx"));
}

TEST_F(RoundTrip, WhatCannotBeWrittenIsWrittenAsNullAndListed) {
    SceneObject& inside = world.scene().CreateObject("Inside");
    SceneObject& outside = world.scene().CreateObject("Outside");
    auto& probe = inside.AddComponent<AssetProbe>();
    // Created directly and not through the database, so there is no file path by which a reference
    // could name it.
    AssetTable madeInCode;
    probe.object = outside;
    probe.table = &madeInCode;
    engine::SceneWriter writer(database.get());
    // Only Inside is passed as a root, so Outside is not part of the output even though it lives
    // in the same scene.
    const Json written = writer.Write(std::vector<SceneObject*>{&inside}, "Part");
    EXPECT_TRUE(written["objects"][0]["components"][0]["fields"]["object"].is_null());
    EXPECT_TRUE(written["objects"][0]["components"][0]["fields"]["table"].is_null());
    // Each entry names the object, component and field, so the lost reference can be found
    // although the file shows only null.
    EXPECT_EQ(writer.problems(),
              (std::vector<std::string>{
                  "Inside: AssetProbe.object: refers to the object 'Outside', which is neither written here nor loaded "
                  "from a file; written as null",
                  "Inside: AssetProbe.table: refers to a data asset made in code, which is neither written here nor "
                  "loaded from a file; written as null"}));
}

}  // namespace
}  // namespace asset_test

namespace asset_test {
namespace {

// One scene reached by two histories: the second made and removed other objects first, so its
// objects hold other handles and a map keyed by them iterates in another order.
struct History {
    // Handles come from one table for the whole process, and freed slots are handed out again last
    // freed first, so what ran earlier in the process would decide the slots of a history's
    // objects. Holding objects outside the scene until no freed slot is left gives each history
    // fresh slots, in the order its objects are made.
    std::vector<std::unique_ptr<AssetTable>> slotsHeld;
    // Built before the constructor's body runs, so it comes before the free slots are used up;
    // only objects made in the body are sure to get fresh ones. Being declared after slotsHeld, it
    // is also destroyed before the held slots are given back.
    engine::World world;
    std::vector<std::string> mapOrder;  // the names, in the map's own order
    std::string dump;

    // Without churn the lanes get their slots in the order they are made. With churn, Lane3 gets
    // one that was first handed out before Lane0 existed, so its place among the map's keys
    // changes while its name and path do not.
    explicit History(bool churn) {
        while (engine::HandleTable::FreeSlotCount() > 0) slotsHeld.push_back(std::make_unique<AssetTable>());
        // Made before the others and removed before the last lane: that lane takes its handle.
        engine::SceneObject* scratch = churn ? &world.scene().CreateObject("Scratch") : nullptr;
        engine::SceneObject& root = world.scene().CreateObject("Probe");
        auto& probe = root.AddComponent<AssetProbe>();
        const char* names[] = {"Lane0", "Lane1", "Lane2", "Lane3"};
        for (const char* name : names) {
            if (scratch && std::string_view(name) == "Lane3") {
                // The step runs before Lane3 is created, so the removal is complete and the slot
                // is free to be handed out again.
                world.scene().Destroy(*scratch);
                world.Step();
            }
            engine::SceneObject& child = world.scene().CreateObject(name, &root.transform());
            probe.byObject[engine::Ref<engine::SceneObject>(child)] = std::string("path of ") + name;
        }
        // Recorded straight from the map, apart from the dump, so the test can tell the map's
        // order from the written one.
        for (const auto& [key, value] : probe.byObject) mapOrder.push_back(key->name());
        // Nothing in this scene comes from a file, so the writer is given no database.
        engine::SceneWriter writer(nullptr);
        dump = engine::SceneWriter::ToText(writer.Write(world.scene(), "Main"));
    }
};

// The written order follows the keys' paths, so equal scenes give equal text whatever handles
// their objects hold.
TEST(StableDumps, MapsKeyedByObjectsAreWrittenInTheOrderOfTheKeysPaths) {
    // Stays alive while the second history is built, so its slots are not freed for reuse there.
    const History plain(false);
    const History churned(true);
    // Guards the premise: if both maps iterated alike, equal dumps would prove nothing about
    // sorting.
    ASSERT_NE(plain.mapOrder, churned.mapOrder) << "the two histories should give the map two orders";
    EXPECT_EQ(plain.dump, churned.dump);
    const std::size_t first = plain.dump.find("\"#Probe/Lane0\"");
    const std::size_t last = plain.dump.find("\"#Probe/Lane3\"");
    ASSERT_NE(first, std::string::npos) << plain.dump;
    EXPECT_LT(first, last) << plain.dump;
}

}  // namespace
}  // namespace asset_test
