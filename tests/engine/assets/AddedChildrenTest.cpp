/*
 * Tests the overrides ending in ":children", with which a prefab instance adds objects below the
 * children its prefab brings. The files are short JSON texts held in memory: scene.json places
 * level.json, which places board.json, which places lane.json. The tests follow the additions
 * through loading, a variant, a dump that is loaded again, validation rules and reported mistakes.
 * Expected problem lines are counted from the opening brace of each text, so adding or removing a
 * line in one of them moves the numbers.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/MemoryAssetSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"

namespace asset_test {
namespace {

using engine::SceneObject;

// A small board: lanes and spawn points below their own holders, and a probe that lists the spawn
// points, as a level's spawner does.
constexpr const char* BoardFile = R"({
  "name": "Board",
  "components": [{ "component": "AssetProbe", "fields": { "targets": ["#Spawns/Spawn0"] } }],
  "children": [
    { "name": "Lanes", "children": [{ "prefab": "lane.json", "name": "Lane0" }] },
    { "name": "Spawns", "children": [
      { "name": "Spawn0", "components": [{ "component": "AssetTarget", "fields": { "hits": 1 } }] }
    ] }
  ]
})";

// Path has 3 hits here and the level sets 4 in Lane1, so the override can be told from the
// prefab's own value.
constexpr const char* LaneFile = R"({
  "name": "Lane",
  "children": [{ "name": "Path", "components": [{ "component": "AssetTarget", "fields": { "hits": 3 } }] }]
})";

// A level on the board with a second lane and spawn point added below the board's own holders.
constexpr const char* LevelFile = R"({
  "name": "Level",
  "children": [{ "prefab": "board.json", "name": "Board", "overrides": {
    "Lanes:children": [
      { "prefab": "lane.json", "name": "Lane1", "transform": { "position": [2, 0, 0] },
        "overrides": { "Path:AssetTarget.hits": 4 } }
    ],
    "Spawns:children": [
      { "name": "Spawn1", "transform": { "position": [2, 0, 18] },
        "components": [{ "component": "AssetTarget", "fields": { "hits": 2 } }] }
    ],
    ":AssetProbe.targets": ["#Board/Spawns/Spawn0", "#Board/Spawns/Spawn1"],
    "Spawns/Spawn1:AssetTarget.hits": 5,
    "Lanes/Lane1:children": [
      { "name": "Marker", "components": [{ "component": "AssetProbe", "fields": { "object": "#Board/Lanes/Lane1/Path" } }] }
    ]
  } }]
})";

constexpr const char* ProjectFile = R"({ "layers": ["Default"], "tags": ["Untagged"], "startScene": "scene.json" })";
// The whole scene is on one line, which is why a problem at its level instance is expected at
// scene.json:1.
constexpr const char* SceneFile = R"({ "scene": "Main", "objects": [{ "prefab": "level.json", "name": "Level" }] })";

// Builds a new source for each call, because the database it is passed to takes over the pointer.
// The extra files are set after the five standard ones.
std::unique_ptr<engine::MemoryAssetSource> Files(std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    source->Set("project.json", ProjectFile);
    source->Set("board.json", BoardFile);
    source->Set("lane.json", LaneFile);
    source->Set("level.json", LevelFile);
    source->Set("scene.json", SceneFile);
    for (const auto& [path, text] : extra) source->Set(path, text);
    return source;
}

// Keeps the order of the children, so comparing the result also checks that added children come
// after the prefab's own.
std::vector<std::string> ChildNames(const SceneObject& object) {
    std::vector<std::string> names;
    for (const engine::Transform* child : object.transform().children()) names.push_back(child->name());
    return names;
}

class AddedChildren : public ::testing::Test {
protected:
    void TearDown() override {
        // The check is registered outside the fixture and would stay for later tests. It is
        // removed by name, so this text must equal the one passed to AddCheck below; TearDown also
        // runs after tests that add no check.
        AssetValidator::Remove("spawn points are hit less than 5 times");
        engine::Layers::Reset();
    }
    using AssetValidator = engine::AssetValidator;

    // Tests create their databases as locals on this world, so those are gone before the world is
    // destroyed.
    engine::World world;
    engine::LoadReport report;
};

TEST_F(AddedChildren, AnInstanceAddsObjectsAndInstancesBelowItsChildrenAndOverridesNameThem) {
    engine::AssetDatabase database(world, Files());
    SceneObject* level = database.LoadPrefab("level.json", report);
    ASSERT_NE(level, nullptr) << Lines(report);
    const SceneObject& board = At(*level, "Board");
    EXPECT_EQ(ChildNames(At(board, "Lanes")), (std::vector<std::string>{"Lane0", "Lane1"}));
    EXPECT_EQ(ChildNames(At(board, "Spawns")), (std::vector<std::string>{"Spawn0", "Spawn1"}));
    // The added instance is a whole copy with its own overrides, and the added object has its
    // components, changed by a later override of the same file.
    EXPECT_EQ(At(board, "Lanes/Lane1/Path").GetComponent<AssetTarget>()->hits, 4);
    EXPECT_EQ(At(board, "Lanes/Lane1").transform().localPosition(), glm::vec3(2, 0, 0));
    // Spawn1 is added with 2 hits and a separate override sets 5. That override names an object
    // the board lacks, so the addition has to be in place when it is applied.
    EXPECT_EQ(At(board, "Spawns/Spawn1").GetComponent<AssetTarget>()->hits, 5);
    // References reach the added objects, also from inside them and below another added object.
    const auto& targets = board.GetComponent<AssetProbe>()->targets;
    // The level's list replaces the board's list of one entry, giving two and not three. Asserted
    // because the next lines index into it.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].Get(), At(board, "Spawns/Spawn0").GetComponent<AssetTarget>());
    EXPECT_EQ(targets[1].Get(), At(board, "Spawns/Spawn1").GetComponent<AssetTarget>());
    // The reference is written inside Marker but its path starts at Board, a child of the level:
    // it is resolved from the root of the file's own object, not from the object that holds it.
    EXPECT_EQ(At(board, "Lanes/Lane1/Marker").GetComponent<AssetProbe>()->object.Get(), &At(board, "Lanes/Lane1/Path"));

    // The board prefab is left as it was.
    SceneObject* original = database.LoadPrefab("board.json", report);
    // Loaded from the same database after the level, so an addition that had leaked into the
    // board's own prefab would show here as a second lane, spawn point or target.
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(ChildNames(At(*original, "Lanes")), (std::vector<std::string>{"Lane0"}));
    EXPECT_EQ(ChildNames(At(*original, "Spawns")), (std::vector<std::string>{"Spawn0"}));
    EXPECT_EQ(original->GetComponent<AssetProbe>()->targets.size(), 1u);

    // A live copy points at its own added objects.
    SceneObject& copy = world.scene().Instantiate(*level);
    // Compared with the Spawn1 found inside the copy; a reference carried over unchanged would
    // still point at the one in the loaded prefab.
    EXPECT_EQ(At(copy, "Board").GetComponent<AssetProbe>()->targets[1].Get(),
              At(copy, "Board/Spawns/Spawn1").GetComponent<AssetTarget>());
}

// The variant adds a child below Lane1, which exists only because level.json added it, so the
// overrides of the inner file must be applied before those of the outer one.
TEST_F(AddedChildren, AVariantOfALevelAddsBelowWhatTheLevelAdded) {
    engine::AssetDatabase database(
        world, Files({{"variant.json", R"({ "prefab": "level.json", "name": "Variant", "overrides": {
  "Board/Lanes/Lane1:children": [{ "name": "Sign" }],
  "Board/Spawns:children": [{ "name": "Spawn2" }]
} })"}}));
    SceneObject* variant = database.LoadPrefab("variant.json", report);
    ASSERT_NE(variant, nullptr) << Lines(report);
    // The order shows the layers: Path from lane.json, Marker from level.json, Sign from
    // variant.json.
    EXPECT_EQ(ChildNames(At(*variant, "Board/Lanes/Lane1")), (std::vector<std::string>{"Path", "Marker", "Sign"}));
    EXPECT_EQ(ChildNames(At(*variant, "Board/Spawns")), (std::vector<std::string>{"Spawn0", "Spawn1", "Spawn2"}));
    // The references the level made stay inside the variant's copy.
    EXPECT_EQ(At(*variant, "Board").GetComponent<AssetProbe>()->targets[1].Get(),
              At(*variant, "Board/Spawns/Spawn1").GetComponent<AssetTarget>());
}

TEST_F(AddedChildren, TheAddedObjectsAreDumpedAndTheDumpLoadsAsTheSameScene) {
    engine::AssetDatabase database(world, Files());
    const std::vector<SceneObject*> roots = engine::SceneLoader(database).Load("scene.json", report);
    ASSERT_EQ(roots.size(), 1u) << Lines(report);
    engine::SceneWriter writer(&database);
    const std::string dump = engine::SceneWriter::ToText(writer.Write(world.scene(), "Main"));
    EXPECT_TRUE(writer.problems().empty());
    EXPECT_NE(dump.find("\"Spawn1\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Marker\""), std::string::npos) << dump;

    // A second world and database, so the dump has to bring back the scene without the objects of
    // the first load.
    engine::World again;
    engine::LoadReport againReport;
    engine::AssetDatabase reloaded(again, Files({{"dump.json", dump.c_str()}}));
    const std::vector<SceneObject*> reloadedRoots = engine::SceneLoader(reloaded).Load("dump.json", againReport);
    ASSERT_EQ(reloadedRoots.size(), 1u) << Lines(againReport) << dump;
    engine::SceneWriter rewriter(&reloaded);
    // Writing the reloaded scene must give the same text, character for character.
    EXPECT_EQ(engine::SceneWriter::ToText(rewriter.Write(again.scene(), "Main")), dump);
    const SceneObject& board = At(*reloadedRoots[0], "Board");
    // Equal texts would not reveal something both dumps had lost, so a reference and an overridden
    // value are also checked on the reloaded objects.
    EXPECT_EQ(board.GetComponent<AssetProbe>()->targets[1].Get(), At(board, "Spawns/Spawn1").GetComponent<AssetTarget>());
    EXPECT_EQ(At(board, "Lanes/Lane1/Path").GetComponent<AssetTarget>()->hits, 4);
}

TEST_F(AddedChildren, RulesReportAnAddedObjectAtItsLineInTheInstanceFile) {
    AssetValidator::AddCheck<AssetTarget>(
        "spawn points are hit less than 5 times",
        [](const AssetTarget& target, const engine::ValidationContext& context, engine::LoadReport& problems) {
            // Of the hits in these files (1, 3, 4 and 5) only Spawn1's 5 reaches the limit, so the
            // rule speaks once for each file that holds the level.
            if (target.hits >= 5) context.Report(problems, target, {}, "is hit 5 times or more");
        });
    engine::AssetDatabase database(world, Files());
    engine::AssetValidator(database).Run(report);
    // The level's own copy at the line that added it; the scene's copy at the scene's instance.
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{"level.json:10: Level/Board/Spawns/Spawn1: is hit 5 times or more",
                                                         "scene.json:1: Level/Board/Spawns/Spawn1: is hit 5 times or more"}));
}

// `overrides` is the text placed between the braces of the board instance's overrides, and `lines`
// is the complete report expected for it.
struct BadAddition {
    const char* overrides;
    std::vector<std::string> lines;
};

TEST_F(AddedChildren, MistakesNameTheInstanceFileAndLine) {
    const std::vector<BadAddition> cases = {
        // A misspelt holder gets the nearest names.
        {R"("Lane:children": [{ "name": "Lane1" }])",
         {"bad.json:4: Bad/Board: Lane:children: the override names nothing: 'Board' has no child 'Lane'; did you mean "
          "'Lanes'?"}},
        {R"("Lanes/Lane9/Pat:children": [{ "name": "Sign" }])",
         {"bad.json:4: Bad/Board: Lanes/Lane9/Pat:children: the override names nothing: 'Board/Lanes' has no child 'Lane9'; "
          "did you mean 'Lane0'?"}},
        // A name that is already taken, by the prefab's child or by another added one.
        {R"("Spawns:children": [
      { "name": "Spawn0" }])",
         {"bad.json:5: Bad/Board/Spawns: Spawns:children: 'Spawns' already has a child named 'Spawn0': an added child "
          "needs a name of its own"}},
        {R"("Lanes:children": [
      { "name": "Lane1" },
      { "prefab": "lane.json", "name": "Lane1" }])",
         {"bad.json:6: Bad/Board/Lanes: Lanes:children: 'Lanes' already has a child named 'Lane1': an added child needs "
          "a name of its own"}},
        // What is wrong inside an added object is reported at its own line of this file.
        {R"("Spawns:children": [
      { "name": "Spawn1",
        "components": [{ "component": "AssetTargett" }] }])",
         {"bad.json:6: Bad/Board/Spawns/Spawn1: unknown component type 'AssetTargett'; did you mean 'AssetTarget'?"}},
        {R"("Spawns:children": { "name": "Spawn1" })",
         {"bad.json:4: Bad/Board/Spawns: Spawns:children: expected a list of objects to add, got an object"}},
        {R"(":AssetProbe.targets": ["#Board/Spawns/Spawn1"])",
         {"bad.json:4: Bad/Board: AssetProbe.targets[0]: '#Board/Spawns/Spawn1' refers to nothing: 'Bad/Board/Spawns' "
          "has no child 'Spawn1'; did you mean 'Spawn0'?"}},
    };
    for (const BadAddition& bad : cases) {
        const std::string text = std::string(R"({ "name": "Bad", "children": [
  { "prefab": "board.json", "name": "Board",
    "overrides": {
    )") + bad.overrides + "\n  } }\n] }";
        // Each case gets its own world, report and database, so no problem or object carries over
        // from the case before.
        engine::World caseWorld;
        engine::LoadReport caseReport;
        engine::AssetDatabase database(caseWorld, Files({{"bad.json", text.c_str()}}));
        EXPECT_EQ(database.LoadPrefab("bad.json", caseReport), nullptr) << text;
        // The whole report is compared, so a follow-on problem beside the expected one fails the
        // case too.
        EXPECT_EQ(caseReport.Lines(), bad.lines) << text;
        // Nothing of the failed load is left behind.
        EXPECT_EQ(database.LoadPrefab("board.json", caseReport) != nullptr, true);
    }
}

}  // namespace
}  // namespace asset_test
