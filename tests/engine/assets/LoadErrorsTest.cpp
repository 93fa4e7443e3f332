/*
 * Pins down what loading reports, and what it leaves behind, when assets are wrong. Broken files
 * go through an AssetDatabase, and the complete text of the LoadReport is compared, so wording,
 * line numbers and order are all part of the contract. Other tests go to the layers beneath: path
 * normalization, symbolic links in a folder built on disk, the JSON parser with its line lookup,
 * and a scene held in memory. The tests built on LoadErrors share the fixture's database and
 * report, and take a fresh LoadReport wherever earlier lines would mix into the comparison.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/MemoryAssetSource.h"
#include "engine/assets/SceneLoader.h"
#include "support/ScratchFolder.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;

class LoadErrors : public AssetFixture {
protected:
    LoadErrors() : AssetFixture("errors") {}
};

struct ErrorCase {
    const char* file;
    // Compared as a whole with LoadReport::Lines(), so an extra, missing or reordered problem
    // fails the case.
    std::vector<std::string> lines;  // every problem, in the order found
};

// Each file holds several mistakes: all of them are reported, each at its own line.
TEST_F(LoadErrors, EachProblemIsReportedWithFileLineObjectAndFieldAndLoadingCarriesOn) {
    const std::vector<ErrorCase> cases = {
        {"malformed.json",
         {"malformed.json:5: malformed JSON at column 5: syntax error while parsing array - unexpected '{'; expected ']'"}},
        {"unknown_component.json",
         {"unknown_component.json:4: Root: unknown component type 'NoSuchComponent'",
          "unknown_component.json:6: Root: unknown component type 'AssetTargett'; did you mean 'AssetTarget'?",
          "unknown_component.json:10: Root/Child: 'AssetTable' is a data asset type, not a component: give it a file of its own"}},
        {"unknown_field.json",
         {"unknown_field.json:3: Root: colour: unknown key (an object has: name, tag, layer, active, transform, "
          "components, children, prefab, overrides)",
          "unknown_field.json:7: Root: AssetProbe.speedd: unknown field; did you mean 'speed'? (AssetProbe has: flag, count, small, speed, "
          "label, size, offset, weights, turn, tint, mask, unit, object, target, place, table, prefab, prefabTarget, "
          "numbers, targets, prices, byName, byUnit, byTable, byObject, byNumber, price, onHit)",
          "unknown_field.json:8: Root: AssetProbe.price.cost: unknown field (AssetProbe.price has: amount, currency)"}},
        {"wrong_type.json",
         {"wrong_type.json:6: Root: AssetProbe.count: expected a whole number, got the string \"three\"",
          "wrong_type.json:7: Root: AssetProbe.flag: expected true or false, got the number 1",
          "wrong_type.json:8: Root: AssetProbe.offset: expected a list of 3 numbers [x, y, z], got a list",
          "wrong_type.json:9: Root: AssetProbe.small: 300 is out of range for this field (unsigned int)",
          "wrong_type.json:10: Root: AssetProbe.tint: expected a colour: \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a] "
          "from 0 to 1, got the string \"#12345\"",
          "wrong_type.json:11: Root: AssetProbe.mask: unknown layer 'Water'",
          "wrong_type.json:12: Root: AssetProbe.numbers[1]: expected a whole number, got the number 2.5"}},
        {"unknown_enum.json",
         {"unknown_enum.json:6: Root: AssetProbe.unit: unknown AssetUnit 'Zombie_9' (expected one of: Null, Zombie_1, "
          "Zombie_2, Zombie_3)",
          "unknown_enum.json:7: Root: AssetProbe.byUnit[Zombie_4]: unknown AssetUnit 'Zombie_4' (expected one of: "
          "Null, Zombie_1, Zombie_2, Zombie_3)"}},
        {"bad_reference.json",
         {"bad_reference.json:6: Root: AssetProbe.object: '#Missing/Part' refers to nothing: 'Root' has no child 'Missing'",
          "bad_reference.json:7: Root: AssetProbe.target: '#Child' refers to the object 'Child', which has no AssetTarget",
          "bad_reference.json:8: Root: AssetProbe.place: '#Child:AssetTarget' refers to nothing: 'Child' has no AssetTarget",
          "bad_reference.json:9: Root: AssetProbe.table: 'plain.json' refers to the object 'Plain', which has no AssetTable",
          "bad_reference.json:10: Root: AssetProbe.prefab: no such file 'data/missing.json'",
          "bad_reference.json:11: Root: AssetProbe.prefabTarget: '#Child:AssetPlain' is an AssetPlain, but the field "
          "holds an AssetTarget"}},
        {"cycle_a.json",
         {"cycle_b.json:5: B/Inner: prefab: cycle of prefab instances: cycle_a.json -> cycle_b.json -> cycle_a.json",
          "cycle_a.json:4: A: prefab: 'cycle_b.json' failed to load"}},
        {"outside.json",
         {"outside.json:3: Root: prefab: '../project/prefabs/target.json' is outside the assets folder: '..' is not allowed",
          "outside.json:5: Root: AssetProbe.table: '/etc/passwd' is outside the assets folder: write a path relative to it",
          "outside.json:5: Root: AssetProbe.prefab: 'prefabs\\target.json' uses '\\': separate folders with '/'"}},
        {"listeners.json",
         {"listeners.json:7: Root: AssetProbe.onHit[0].method: AssetTarget has no data-callable method 'Jump' (it "
          "has: Hit, Add, Say, Take)",
          "listeners.json:8: Root: AssetProbe.onHit[1].argument: 'Add' takes a whole number (32-bit), got the string "
          "\"five\"",
          "listeners.json:9: Root: AssetProbe.onHit[2].argument: 'Hit' takes no argument"}},
        {"overrides.json",
         {"overrides.json:6: Root/Plain: Nowhere:AssetPlain.value: the override names nothing: 'Plain' has no child "
          "'Nowhere'",
          "overrides.json:7: Root/Plain: AssetPlain.valeu: unknown field; did you mean 'value'? (AssetPlain has: value)",
          "overrides.json:8: Root/Plain: AssetPlain.value: expected a whole number, got the string \"four\""}},
        {"data_errors.json",
         {"data_errors.json:7: extra: unknown key (a data asset has: asset, name, fields)",
          "data_errors.json:4: AssetTable.level: expected a whole number, got the number 1.5",
          "data_errors.json:5: AssetTable.next: '#Somewhere': a data asset has no objects to refer to; '#' "
          "references are for prefabs and scenes"}},
        {"unknown_asset.json", {"unknown_asset.json:1: asset: unknown data asset type 'NoSuchTable'"}},
    };
    // The cases run one after another on the same database, so the template count is taken anew
    // for each one. The checks are EXPECT rather than ASSERT, which lets the remaining files run
    // after one case fails.
    for (const ErrorCase& c : cases) {
        engine::LoadReport caseReport;
        const std::size_t templatesBefore = TemplateCount();
        EXPECT_FALSE(database->LoadAsset(c.file, caseReport).has_value()) << c.file;
        EXPECT_EQ(caseReport.Lines(), c.lines) << c.file;
        // Nothing of a failed load stays behind.
        EXPECT_EQ(TemplateCount(), templatesBefore) << c.file;
    }
}

// A failure is remembered per path. The first load finds the cycle and gives two lines, one at the
// reference that closes it in cycle_b.json and one in cycle_a.json; asking again gives a single
// line without a line number, because the details were already told.
TEST_F(LoadErrors, AFailedFileIsReportedOnceAndLaterUsesOnlySaySo) {
    ASSERT_EQ(database->LoadPrefab("cycle_a.json", report), nullptr);
    const std::size_t first = report.Count();
    EXPECT_EQ(first, 2u) << Lines(report);
    // A new report keeps the two lines of the first attempt out of the exact comparison below.
    engine::LoadReport again;
    EXPECT_EQ(database->LoadPrefab("cycle_a.json", again), nullptr);
    // The helper Lines gives one string with a newline after each problem, whereas the report's
    // own Lines() gives a vector.
    EXPECT_EQ(Lines(again), "cycle_a.json: 'cycle_a.json' failed to load\n");
}

TEST_F(LoadErrors, AFileThatFailsTakesBackEverythingItBroughtIn) {
    // overrides.json brings in plain.json, which is fine on its own, then fails itself.
    const std::size_t templatesBefore = TemplateCount();
    EXPECT_EQ(database->LoadPrefab("overrides.json", report), nullptr);
    EXPECT_EQ(TemplateCount(), templatesBefore);
    // An empty list means plain.json was dropped as well, although it had been loaded only as a
    // part of overrides.json.
    EXPECT_TRUE(database->Loaded().empty());
    // plain.json had no problem of its own: it loads when asked for.
    engine::LoadReport later;
    // The remembered failure belongs to overrides.json alone. If the rollback marked plain.json as
    // failed too, this load would return null.
    EXPECT_NE(database->LoadPrefab("plain.json", later), nullptr) << Lines(later);
}

// Normalize gives each accepted path one spelling, so that two ways of writing a path name the
// same asset, and otherwise returns nothing and puts the reason in its second argument.
TEST(AssetPaths, PathsAreCanonicalAndNeverLeaveTheAssetsFolder) {
    struct Case {
        const char* text;
        const char* normalized;  // null: refused
    };
    // The second case loses its "." and its empty segment: "./prefabs//board.json" becomes
    // "prefabs/board.json". The third would resolve to a place inside the folder, yet it is
    // refused, because ".." is rejected outright and not worked out. "./" is refused like the
    // empty path, since no file name remains once the "." is dropped.
    for (const Case& c : {Case{"prefabs/board.json", "prefabs/board.json"}, Case{"./prefabs//board.json", "prefabs/board.json"},
                          Case{"prefabs/./x/../board.json", nullptr}, Case{"../board.json", nullptr},
                          Case{"/etc/passwd", nullptr}, Case{"C:/board.json", nullptr}, Case{"a\\b.json", nullptr},
                          Case{"", nullptr}, Case{"./", nullptr}, Case{"..", nullptr}}) {
        // Declared inside the loop, so a reason left by one refused path cannot satisfy the check
        // for the next.
        std::string why;
        const std::optional<std::string> normalized = engine::AssetPath::Normalize(c.text, why);
        if (c.normalized) {
            EXPECT_EQ(normalized, std::optional<std::string>(c.normalized)) << c.text;
        } else {
            EXPECT_FALSE(normalized.has_value()) << c.text;
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

// A folder built for the test, with links that stay inside it and links that do not.
class LinkedFolder : public ::testing::Test {
protected:
    // Files are written before the links because create_symlink throws when the folder that should
    // hold the link does not exist. The database comes last, when the tree is complete.
    void SetUp() override {
        const fs::path assets = scratch_ / "assets";
        scratch_.Write("secret.json", R"({ "name": "Secret" })");
        scratch_.Write("assets/prefabs/inside.json", R"({ "name": "Inside" })");
        scratch_.Write("assets/prefabs/uses_link.json", R"({ "name": "User", "children": [{ "prefab": "escape.json" }] })");
        // A relative link target is resolved from the folder that holds the link, so this one
        // leads from assets/ to the secret.json beside it.
        fs::create_symlink("../secret.json", assets / "escape.json");
        fs::create_symlink("prefabs/inside.json", assets / "alias.json");
        // Makes up/secret.json reach the outside file by a path that contains no "..", so a check
        // of the text alone would let it through.
        fs::create_directory_symlink("..", assets / "up");
        // A link to itself is the shortest loop.
        fs::create_symlink("loop.json", assets / "loop.json");
        // These two links name each other, so neither ever arrives at a file. The first can be
        // made before its target exists, because creating a link does not look at the target.
        fs::create_symlink("round_b.json", assets / "prefabs/round_a.json");
        fs::create_symlink("round_a.json", assets / "prefabs/round_b.json");
        database_ = std::make_unique<engine::AssetDatabase>(world_, assets);
    }
    void TearDown() override { database_.reset(); }

    // Members are destroyed in reverse order of declaration, so the database must stay below the
    // world and the folder it was built on. TearDown keeps to the same order.
    test_support::ScratchFolder scratch_{"assets"};
    engine::World world_;
    std::unique_ptr<engine::AssetDatabase> database_;
};

// Covers a link to a file, a path through a linked folder, and a link reached from another prefab.
// The first two are reported under the requested path; the third is reported at the line and
// object that hold the reference.
TEST_F(LinkedFolder, ALinkOutOfTheAssetsFolderIsRefusedAndOneInsideIsFollowed) {
    engine::LoadReport report;
    EXPECT_EQ(database_->LoadPrefab("escape.json", report), nullptr);
    EXPECT_EQ(database_->LoadPrefab("up/secret.json", report), nullptr);
    EXPECT_EQ(database_->LoadPrefab("prefabs/uses_link.json", report), nullptr);
    EXPECT_EQ(Lines(report),
              "escape.json: 'escape.json' is outside the assets folder (through a link)\n"
              "up/secret.json: 'up/secret.json' is outside the assets folder (through a link)\n"
              "prefabs/uses_link.json:1: User: prefab: 'escape.json' is outside the assets folder (through a link)\n");
    engine::LoadReport inside;
    engine::SceneObject* alias = database_->LoadPrefab("alias.json", inside);
    ASSERT_NE(alias, nullptr) << Lines(inside);
    // The name is the one written in prefabs/inside.json, which shows that the link was followed
    // to its target.
    EXPECT_EQ(alias->name(), "Inside");
}

TEST_F(LinkedFolder, ALoopOrALinkOutOfTheFolderIsReportedUnderTheLinksOwnPath) {
    // The list is sorted and contains links to files, even those that cannot be opened, but
    // nothing below "up". Entering that link would lead to the scratch folder, then to assets and
    // to "up" again, without end.
    EXPECT_EQ(database_->source().ListJsonFiles(),
              (std::vector<std::string>{"alias.json", "escape.json", "loop.json", "prefabs/inside.json",
                                        "prefabs/round_a.json", "prefabs/round_b.json", "prefabs/uses_link.json"}));
    engine::LoadReport report;
    // Of the seven listed paths, alias.json and prefabs/inside.json load without a word; the other
    // five give one line each, in list order.
    for (const std::string& path : database_->source().ListJsonFiles()) database_->LoadAsset(path, report);
    EXPECT_EQ(Lines(report),
              "escape.json: 'escape.json' is outside the assets folder (through a link)\n"
              "loop.json: 'loop.json' cannot be opened: its links lead round in a loop\n"
              "prefabs/round_a.json: 'prefabs/round_a.json' cannot be opened: its links lead round in a loop\n"
              "prefabs/round_b.json: 'prefabs/round_b.json' cannot be opened: its links lead round in a loop\n"
              "prefabs/uses_link.json:1: User: prefab: 'escape.json' is outside the assets folder (through a link)\n");
}

TEST(JsonDocuments, CommentsAreAllowedAndDuplicateKeysOrDeepNestingAreReported) {
    engine::LoadReport report;
    const auto document = engine::JsonDocument::Parse("a.json", "// note\n{\n  /* block\n */ \"x\": 1,\n  \"x\": 2\n}\n", report);
    // A duplicate key is reported but does not fail the parse, so there is still a document to
    // read.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->root()["x"], 2);
    EXPECT_EQ(document->LineOf(document->root()["x"]), 5);
    EXPECT_EQ(Lines(report), "a.json:5: duplicate key 'x': only the last one counts\n");

    engine::LoadReport huge;
    // The number is well formed JSON but far beyond the range of a double, which ends near
    // 1.8e308. It is refused with its line and not turned into infinity.
    EXPECT_EQ(engine::JsonDocument::Parse("huge.json", "{\n  \"x\": 7E7777777\n}", huge), nullptr);
    EXPECT_EQ(Lines(huge), "huge.json:2: malformed JSON: the number 7E7777777 is too large\n");

    engine::LoadReport deep;
    // The brackets balance, so depth is the only problem: 1000 levels against a limit of 128.
    const std::string nested = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_EQ(engine::JsonDocument::Parse("deep.json", nested, deep), nullptr);
    EXPECT_EQ(Lines(deep), "deep.json:1: values are nested more than 128 deep\n");
}

TEST(MemoryAssets, ALoadFromMemoryReportsAMissingFileAtTheReference) {
    engine::World world;
    auto source = std::make_unique<engine::MemoryAssetSource>();
    source->Set("scene.json", "{\n \"scene\": \"S\",\n \"objects\": [\n  { \"prefab\": \"gone.json\" },\n  { \"prefab\": \"gone.json\", \"name\": \"Twice\" }\n ]\n}\n");
    engine::AssetDatabase database(world, std::move(source));
    engine::LoadReport report;
    // Comparing with the count beforehand keeps the test independent of what a new world already
    // contains.
    const std::size_t before = world.scene().objects().size();
    EXPECT_TRUE(engine::SceneLoader(database).Load("scene.json", report).empty());
    EXPECT_EQ(world.scene().objects().size(), before);  // nothing reaches the live scene
    EXPECT_EQ(Lines(report),
              "scene.json:4: prefab: no such file 'gone.json'\n"
              "scene.json:5: prefab: no such file 'gone.json'\n");
}

}  // namespace
}  // namespace asset_test
