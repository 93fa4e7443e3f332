/*
 * Checks how FieldLines turns a field path such as "_waves[1].enemies[0]" into a line of the JSON
 * file it came from. The fixture parses one text and records just its top-level fields; Record
 * takes in the values nested below them, which the tests then look up by path. A path without a
 * line of its own gets that of the nearest recorded value around it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/FieldLines.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"

namespace field_lines_test {
namespace {

// Line numbers in the text below are written beside each value.
constexpr const char* Fields = R"({
  "speed": 2,
  "_waves": [
    { "enemies": [{ "enemyType": "Zombie_1", "count": 3 }] },
    { "enemies": [
      { "enemyType": "Zombie_1", "count": 1 },
      {
        "enemyType": "Zombie_2",
        "count": 2147483647
      }
    ] }
  ],
  "bodyParts": {
    "head": "#Rig/Head",
    "left[0]": "#Rig/Left"
  },
  "waypoints": [[0, 0, 20],
                [0, 0, 0]]
})";

class FieldLinesTest : public ::testing::Test {
protected:
    FieldLinesTest() : document(engine::JsonDocument::Parse("level.json", Fields, report)) {
        for (auto field = document->root().begin(); field != document->root().end(); ++field) {
            lines.Record(field.key(), field.value(), *document);
        }
    }

    // Declared before document because members are initialised in this order and Parse already
    // needs the report.
    engine::LoadReport report;
    std::unique_ptr<engine::JsonDocument> document;
    engine::FieldLines lines;
};

struct Case {
    const char* field;
    // Empty when neither the field nor anything around it was recorded.
    std::optional<int> line;
};

TEST_F(FieldLinesTest, AValueDeepInAListIsFoundOnItsOwnLineElseOnTheNearestAroundIt) {
    for (const Case& known : {
             Case{"speed", 2},
             Case{"_waves", 3},
             Case{"_waves[0]", 4},
             Case{"_waves[0].enemies[0].count", 4},  // on its wave's line
             Case{"_waves[1]", 5},
             Case{"_waves[1].enemies[0]", 6},
             Case{"_waves[1].enemies[0].count", 6},
             Case{"_waves[1].enemies[1]", 7},
             Case{"_waves[1].enemies[1].enemyType", 8},
             Case{"_waves[1].enemies[1].count", 9},
             Case{"_waves[7].enemies[0].count", 3},  // an entry that is not there: the list's line
             Case{"bodyParts[head]", 14},
             Case{"bodyParts.head", 14},
             Case{"bodyParts[left[0]]", 15},
             Case{"bodyParts[torse]", 13},
             Case{"waypoints[1]", 18},
             Case{"waypoints[1][2]", 18},
             Case{"waypoints[0]", 17},
             Case{"slot", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(lines.Find(known.field), known.line) << known.field;
    }
}

TEST_F(FieldLinesTest, AValueWrittenAgainForgetsTheLinesOfWhatItReplaced) {
    engine::LoadReport overrideReport;
    const auto override = engine::JsonDocument::Parse("level_2.json", R"({ "_waves": [
  { "enemies": [] }
] })", overrideReport);
    lines.Record("_waves", override->root().at("_waves"), *override);
    EXPECT_EQ(lines.Find("_waves"), 1);
    EXPECT_EQ(lines.Find("_waves[0]"), 2);
    EXPECT_EQ(lines.Find("_waves[1].enemies[1].count"), 1) << "the replaced entry's line is forgotten";
    EXPECT_EQ(lines.Find("_wavesLeft"), std::nullopt) << "a field that only starts like it is another field";
    EXPECT_EQ(lines.Find("speed"), 2);

    lines.Record("waypoints[1]", override->root().at("_waves")[0], *override);
    EXPECT_EQ(lines.Find("waypoints[1]"), 2);
    EXPECT_EQ(lines.Find("waypoints[0]"), 17);
}

}  // namespace
}  // namespace field_lines_test
