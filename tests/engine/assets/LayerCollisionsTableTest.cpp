/*
 * Reads "ignoredLayerCollisions" from a small project.json and checks the index pairs it yields,
 * the problems it reports and the effect on LayerCollisions. Reading only fills a ProjectSettings
 * value; ApplyLayers is the separate step that changes what Collide answers. That state is shared
 * by the whole process, so the fixture resets the layers around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/core/LayerCollisions.h"
#include "engine/core/Layers.h"

namespace {

using engine::LayerCollisions;
using engine::ProjectSettings;

class LayerCollisionsTable : public ::testing::Test {
protected:
    LayerCollisionsTable() { engine::Layers::Reset(); }
    ~LayerCollisionsTable() override { engine::Layers::Reset(); }

    // project.json with the given "ignoredLayerCollisions" value on line 3.
    ProjectSettings Read(const std::string& ignored, engine::LoadReport& report) {
        const std::string text = "{\n  \"layers\": [\"Default\", \"Entity\", \"\", \"Enemy\"],\n  \"ignoredLayerCollisions\": " +
                                 ignored + ",\n  \"tags\": [\"Untagged\"]\n}\n";
        const auto document = engine::JsonDocument::Parse("project.json", text, report);
        EXPECT_TRUE(document) << report.Lines().size();
        // Text that does not parse gives empty settings, so the caller fails on its own checks
        // rather than on a null document.
        return document ? ProjectSettings::Read(*document, report) : ProjectSettings{};
    }
};

TEST_F(LayerCollisionsTable, NamedPairsAreIgnoredBothWaysOnceApplied) {
    engine::LoadReport report;
    const ProjectSettings settings = Read("[[\"Entity\", \"Entity\"],\n    [\"Enemy\", \"Default\"]]", report);
    EXPECT_FALSE(report.HasErrors());
    // Pairs stay in the order they are written, here {3, 0} for Enemy and Default; it is Collide
    // that treats both directions alike.
    EXPECT_EQ(settings.ignoredLayerCollisions, (std::vector<std::pair<int, int>>{{1, 1}, {3, 0}}));

    EXPECT_TRUE(LayerCollisions::Collide(1, 1));  // nothing changes before the table is applied
    settings.ApplyLayers();
    EXPECT_FALSE(LayerCollisions::Collide(1, 1));
    EXPECT_FALSE(LayerCollisions::Collide(0, 3));
    EXPECT_FALSE(LayerCollisions::Collide(3, 0));
    // Entity and Enemy each appear in an ignored pair, but not together, so they still collide.
    EXPECT_TRUE(LayerCollisions::Collide(1, 3));
    EXPECT_TRUE(LayerCollisions::Collide(3, 3));

    // A table applied again replaces the pairs of the last one.
    engine::LoadReport again;
    // An empty list is a full table too: it clears the earlier pairs.
    Read("[]", again).ApplyLayers();
    EXPECT_TRUE(LayerCollisions::Collide(1, 1));
}

TEST_F(LayerCollisionsTable, BadEntriesAreRefusedAtTheirLineAndTheRestIsKept) {
    struct Case {
        const char* value;
        std::vector<std::string> lines;
        std::vector<std::pair<int, int>> kept;
    };
    const Case cases[] = {
        {"\"Entity\"",
         {"project.json:3: ignoredLayerCollisions: expected a list of layer pairs, like [[\"Entity\", \"Enemy\"]], got the string \"Entity\""},
         {}},
        {"[\n    [\"Entity\"],\n    [\"Entity\", \"Enemy\"]]",
         {"project.json:4: ignoredLayerCollisions[0]: expected two layer names, like [\"Entity\", \"Enemy\"], got a list"},
         {{1, 3}}},
        {"[\n    [\"Entity\", 3]]",
         {"project.json:4: ignoredLayerCollisions[0]: expected two layer names, like [\"Entity\", \"Enemy\"], got a list"},
         {}},
        {"[\n    [\"Enemy\", \"Enemmy\"],\n    [\"Default\", \"Default\"]]",
         {"project.json:4: ignoredLayerCollisions[0]: unknown layer 'Enemmy'; did you mean 'Enemy'? (the layers are the "
          "names in \"layers\")"},
         {{0, 0}}},
        {"[\n    [\"\", \"Entity\"]]",
         {"project.json:4: ignoredLayerCollisions[0]: unknown layer '' (the layers are the names in \"layers\")"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new report for each case, since lines from the previous one would break the exact
        // comparison below.
        engine::LoadReport report;
        const ProjectSettings settings = Read(c.value, report);
        EXPECT_EQ(report.Lines(), c.lines);
        EXPECT_EQ(settings.ignoredLayerCollisions, c.kept);
    }
}

}  // namespace
