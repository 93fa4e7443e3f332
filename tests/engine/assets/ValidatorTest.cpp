/*
 * Runs the asset validator over the test project, usually with one edit or a few extra rules, and
 * compares the report it fills. The project is copied from disk into memory for each run, so an
 * edit lives only as long as that run. Rules are registered statically before validating and stay
 * until removed by name, which the fixture does after each test. The tests cover broken
 * references, typed checks, required fields, free rules, and how an error in a copy is traced back
 * to the prefab where the value was written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/MemoryAssetSource.h"

namespace asset_test {
namespace {

using engine::AssetValidator;
using engine::LoadReport;
using engine::ValidationContext;

// Each test registers its rules under these names and removes them afterwards.
class Validating : public ::testing::Test {
protected:
    void TearDown() override {
        // The whole list is removed whichever test ran, so names that were not registered are
        // passed as well. The last two names are built by RequireFields from the type and the
        // field list: asking for other fields in a test means changing the name here, or the rule
        // stays on for later tests.
        for (const char* name : {"no front labels", "tables are level 1", "one camera", "throws",
                                 "required fields of AssetProbe: prefab table", "required fields of AssetTable: prices"}) {
            AssetValidator::Remove(name);
        }
        engine::Layers::Reset();
    }

    // Validates the test project, with `change` applied to one of its files first.
    LoadReport Validate(const std::string& file = {}, const std::string& from = {}, const std::string& to = {}) {
        // With no arguments the file name is empty and matches no path, so the project goes in
        // unchanged. Otherwise the first occurrence of the text in that one file is replaced.
        auto source = std::make_unique<engine::MemoryAssetSource>();
        const engine::FolderAssetSource disk(DataFolder("project"));
        for (const std::string& path : disk.ListJsonFiles()) {
            std::string text = *disk.Read(path).text;
            if (path == file) {
                const auto at = text.find(from);
                // A search text that is no longer in the file is recorded as a failure here.
                // Without this, a test could go on quietly against the unedited project.
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
            source->Set(path, text);
        }
        engine::AssetDatabase database(world, std::move(source));
        AssetValidator validator(database);
        LoadReport report;
        validator.Run(report);
        // Kept in the fixture because the validator ends with this call, while a test may want the
        // count afterwards.
        files = validator.FilesChecked();
        return report;
    }

    // Belongs to the fixture, so it outlives the database that each Validate call builds on it.
    engine::World world;
    std::size_t files = 0;
};

TEST_F(Validating, TheTestProjectIsClean) {
    const LoadReport report = Validate();
    EXPECT_FALSE(report.HasErrors()) << Lines(report);
    // Five prefabs, two data tables and one scene make eight; project.json is not part of the
    // count.
    EXPECT_EQ(files, 8u);
}

TEST_F(Validating, ABrokenReferenceIsOneClearLine) {
    const LoadReport report = Validate("prefabs/car.json", "\"#Body\"", "\"#Bodyy\"");
    // Must stop on an empty report, since front() below needs at least one line.
    ASSERT_TRUE(report.HasErrors());
    EXPECT_EQ(report.Lines().front(),
              "prefabs/car.json:9: Car: AssetProbe.object: '#Bodyy' refers to nothing: 'Car' has no child 'Bodyy'; did you mean 'Body'?");
    // What uses the car fails too, each saying so at its own line.
    const std::string all = Lines(report);
    EXPECT_NE(all.find("prefabs/garage.json:5: Garage: prefab: 'prefabs/car.json' failed to load"), std::string::npos) << all;
    EXPECT_NE(all.find("scenes/main.json:8: prefab: 'prefabs/car.json' failed to load"), std::string::npos) << all;
}

TEST_F(Validating, ChecksRunOnEveryComponentOfTheirTypeAndReportWhereItWasWritten) {
    AssetValidator::AddCheck<AssetProbe>(
        "no front labels", [](const AssetProbe& probe, const ValidationContext& context, LoadReport& report) {
            // The check passes only the component and the field's name. The file, the line and the
            // object path in the expected text are worked out by the context.
            if (probe.label == "front") context.Report(report, probe, "label", "must not be 'front'");
        });
    // The same call takes a data asset type. Such an asset has no object path, so its line goes
    // straight from the position to AssetTable.level.
    AssetValidator::AddCheck<AssetTable>(
        "tables are level 1", [](const AssetTable& table, const ValidationContext& context, LoadReport& report) {
            if (table.level != 1) context.Report(report, table, "level", "must be 1");
        });
    const LoadReport report = Validate();
    // The wheels with the overridden label sit in the car, in the garage's car and in the scene's
    // car: each is reported where that copy was written, the car's own at the override that wrote
    // the label.
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{
                                  "prefabs/car.json:24: Car/Wheels: AssetProbe.label: must not be 'front'",
                                  "prefabs/garage.json:5: Garage/Car1/Wheels: AssetProbe.label: must not be 'front'",
                                  "scenes/main.json:8: Level/Wheels: AssetProbe.label: must not be 'front'",
                                  "data/table_2.json:4: AssetTable.level: must be 1",
                              }));
}

TEST_F(Validating, ACopyThatKeepsItsPrefabsBadValueFollowsFromWhereTheValueIsWritten) {
    AssetValidator::AddCheck<AssetProbe>(
        "no front labels", [](const AssetProbe& probe, const ValidationContext& context, LoadReport& report) {
            if (probe.label == "front") context.Report(report, probe, "label", "must not be 'front'");
        });
    const LoadReport report = Validate();
    // One bad label shows up three times: in the car that writes it, and in the copies inside the
    // garage and the scene.
    ASSERT_EQ(report.Count(), 3u) << Lines(report);
    for (const engine::AssetError& error : report.Errors()) {
        if (error.file == "prefabs/car.json") {
            // An empty cause marks an error that stands on its own. The copies carry the file and
            // line of the origin instead, which is what the folded print groups by, and which
            // makes two of the three errors follow-ups.
            EXPECT_EQ(error.cause, "") << error.Format();
        } else {
            EXPECT_EQ(error.cause, "prefabs/car.json:24") << error.Format();
            EXPECT_EQ(error.because, " (the value comes from prefabs/car.json:24)");
        }
    }
    EXPECT_EQ(report.FollowUpCount(), 2u);
    std::ostringstream folded;
    report.Print(folded);
    EXPECT_EQ(folded.str(),
              "prefabs/car.json:24: Car/Wheels: AssetProbe.label: must not be 'front'\n"
              "  prefabs/garage.json:5: Garage/Car1/Wheels: AssetProbe.label: must not be 'front' (the value comes from "
              "prefabs/car.json:24)\n"
              "  ... and 1 more problem in 1 file that follows from prefabs/car.json:24\n");

    // A copy that writes the value itself is judged on its own.
    const LoadReport own = Validate("prefabs/garage.json", "\"Wheels/Wheel0:AssetTarget.hits\": 20",
                                    "\"Wheels/Wheel0:AssetTarget.hits\": 20, \"Wheels:AssetProbe.label\": \"front\"");
    // Guards against an empty pass: with no garage error at all, the loop would check nothing and
    // the test would still succeed.
    bool judged = false;
    for (const engine::AssetError& error : own.Errors()) {
        if (error.file != "prefabs/garage.json") continue;
        judged = true;
        EXPECT_EQ(error.line, 6) << error.Format();  // the override's line
        EXPECT_EQ(error.cause, "") << error.Format();
    }
    EXPECT_TRUE(judged) << Lines(own);
}

TEST_F(Validating, RequiredFieldsMustBeSet) {
    AssetValidator::RequireFields<AssetProbe>({"prefab", "table"});
    AssetValidator::RequireFields<AssetTable>({"prices"});
    // Removing the line leaves the prefab field unset in one file. The wheels are reported from
    // the project as it stands, so the rule covers both a fresh gap and an existing one.
    const LoadReport report = Validate("prefabs/everything.json", "\"prefab\": \"prefabs/target.json\",", "");
    const std::string all = Lines(report);
    EXPECT_NE(all.find("prefabs/everything.json:8: Everything: AssetProbe.prefab: is required but not set\n"), std::string::npos) << all;
    EXPECT_NE(all.find("prefabs/wheels.json:4: Wheels: AssetProbe.prefab: is required but not set\n"), std::string::npos) << all;
    // A list counts as missing when it has no entries, and the message then says "empty" where a
    // reference says "not set".
    EXPECT_NE(all.find("data/table_2.json:1: AssetTable.prices: is required but empty\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("table: is required"), std::string::npos) << all;  // every probe has its table
    EXPECT_EQ(all.find("table_1.json"), std::string::npos) << all;        // it has prices
}

TEST_F(Validating, RulesSeeEverythingAndAFailingRuleIsReportedNotThrown) {
    // The rule below writes to these locals by reference, so it must not run once the test body
    // has ended. TearDown removes it before another validation can start.
    std::size_t trees = 0;
    std::size_t tables = 0;
    AssetValidator::AddRule("one camera", [&](const ValidationContext& context, LoadReport& report) {
        trees = context.trees().size();
        tables = context.dataAssets().size();
        int cameras = 0;
        // Trees are given by their roots, so this compares root names and does not search the
        // children. The test project does not have two such roots, which makes the rule complain.
        for (const ValidationContext::Tree& tree : context.trees()) cameras += tree.root->name() == "Camera" ? 1 : 0;
        if (cameras != 2) report.Add({"scenes/main.json", 0, {}, {}, "expected two cameras"});
    });
    // Registered after the camera rule. The report must hold both lines, so an exception costs
    // neither the earlier result nor the run, and its text ends up in the message.
    AssetValidator::AddRule("throws", [](const ValidationContext&, LoadReport&) { throw std::runtime_error("boom"); });
    const LoadReport report = Validate();
    EXPECT_EQ(trees, 8u);  // five prefabs and the scene's three roots
    EXPECT_EQ(tables, 2u);
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{"scenes/main.json: expected two cameras",
                                                         "the check 'throws' failed: boom"}));
}

TEST_F(Validating, TheStartSceneMustLoad) {
    const LoadReport report = Validate("project.json", "scenes/main.json", "scenes/missing.json");
    // Compares the whole report, so a missing start scene must give this one line and no
    // follow-ups.
    EXPECT_EQ(Lines(report), "project.json:5: startScene: 'scenes/missing.json' is not a scene of this folder that loads\n");
}

}  // namespace
}  // namespace asset_test
