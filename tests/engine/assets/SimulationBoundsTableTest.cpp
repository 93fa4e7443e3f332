/*
 * Follows a project's simulation bounds from JSON text to the static setting that the simulation
 * reads. Parsing gives a settings value and changes nothing by itself; applying that value is what
 * sets or lifts the box. Because the setting is shared by the whole process, the fixture resets it
 * around each test. Refused boxes are checked twice, by the exact report lines and by the bounds
 * staying off after the settings are applied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/core/Layers.h"
#include "engine/physics/SimulationBounds.h"

namespace {

using engine::ProjectSettings;
using engine::SimulationBounds;

class SimulationBoundsTable : public ::testing::Test {
protected:
    // Clears on both sides of a test: before, so that nothing left by another suite counts, and
    // after, so that nothing leaks into the next one.
    SimulationBoundsTable() { Clear(); }
    ~SimulationBoundsTable() override { Clear(); }
    static void Clear() {
        // The layers are reset too, since the same ApplyLayers call that sets the bounds is given
        // a table with layers in it.
        engine::Layers::Reset();
        SimulationBounds::Reset();
    }

    // project.json with the given "simulationBounds" value on line 3 (none for an empty value).
    static ProjectSettings Read(const std::string& bounds, engine::LoadReport& report) {
        const std::string entry = bounds.empty() ? "" : "  \"simulationBounds\": " + bounds + ",\n";
        const std::string text = "{\n  \"layers\": [\"Default\"],\n" + entry + "  \"tags\": [\"Untagged\"]\n}\n";
        const auto document = engine::JsonDocument::Parse("project.json", text, report);
        EXPECT_TRUE(document) << report.Lines().size();
        // A document that does not parse fails the test but still returns default settings, so the
        // caller can carry on without a null check.
        return document ? ProjectSettings::Read(*document, report) : ProjectSettings{};
    }
};

TEST_F(SimulationBoundsTable, TheBoxIsReadAndAppliedAndATableWithoutOneLiftsIt) {
    engine::LoadReport report;
    const ProjectSettings settings = Read("{ \"min\": [-120, -5.5, -100], \"max\": [120, 30, 140] }", report);
    EXPECT_EQ(report.Lines(), std::vector<std::string>{});
    ASSERT_TRUE(settings.hasSimulationBounds);
    EXPECT_FALSE(SimulationBounds::bounded());  // nothing changes before the table is applied

    settings.ApplyLayers();
    ASSERT_TRUE(SimulationBounds::bounded());
    EXPECT_EQ(SimulationBounds::min(), glm::vec3(-120, -5.5f, -100));
    EXPECT_EQ(SimulationBounds::max(), glm::vec3(120, 30, 140));

    engine::LoadReport again;
    // The box from the first table is still in force here, so this shows that applying a table
    // without one removes the old box instead of leaving it.
    Read("", again).ApplyLayers();
    EXPECT_FALSE(SimulationBounds::bounded());
}

TEST_F(SimulationBoundsTable, BadBoxesAreRefusedAtTheirLineAndLeaveTheSimulationUnbounded) {
    struct Case {
        const char* value;
        std::vector<std::string> lines;
    };
    const std::string like = "like { \"min\": [-120, -1, -100], \"max\": [120, 30, 140] }";
    // Each value holds one fault and expects one line, so a second complaint about the same box
    // fails the case. In the last one, min is above max on y alone (5 against 1), and that is
    // enough to refuse it.
    const Case cases[] = {
        {"[-1, 1]", {"project.json:3: simulationBounds: expected the corners of a box, " + like + ", got a list"}},
        {"{ \"min\": [0, 0, 0] }", {"project.json:3: simulationBounds.max: missing: the bounds need both corners, " + like}},
        {"{\n    \"min\": [0, 0],\n    \"max\": [1, 1, 1] }",
         {"project.json:4: simulationBounds.min: expected three numbers [x, y, z], got a list"}},
        {"{ \"min\": [0, 0, 0], \"max\": [1, \"2\", 1] }",
         {"project.json:3: simulationBounds.max: expected three numbers [x, y, z], got a list"}},
        {"{ \"min\": [0, 0, 0], \"max\": [1, 1, 1],\n    \"size\": [2, 2, 2] }",
         {"project.json:4: simulationBounds.size: unknown key (the bounds have min and max)"}},
        {"{ \"min\": [0, 5, 0], \"max\": [1, 1, 1] }",
         {"project.json:3: simulationBounds: min lies above max on an axis: the box is empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        engine::LoadReport report;
        const ProjectSettings settings = Read(c.value, report);
        EXPECT_EQ(report.Lines(), c.lines);
        EXPECT_FALSE(settings.hasSimulationBounds);
        settings.ApplyLayers();
        EXPECT_FALSE(SimulationBounds::bounded());
    }
}

}  // namespace
