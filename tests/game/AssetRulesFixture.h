#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
#include "engine/time/World.h"
#include "support/ScratchFolder.h"

namespace rules_test {

namespace fs = std::filesystem;

// The layer and tag tables the game's data rules are tested with.
inline constexpr const char* ProjectTable = R"({
  "layers": ["Default", "Entity", "GridBox", "GameGrid", "CombatLine", "Enemy", "Vehicle", "Base", "UI", "Ragdoll"],
  "tags": ["Untagged", "Vehicle", "CombatLine", "Base", "MainCamera", "Enemy"]
}
)";

// A small asset folder written by a test into a temporary directory, then checked as
// `crushlane validate` checks one: every file loaded, every registered rule run.
class AssetRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Write("project.json", ProjectTable); }
    void TearDown() override { engine::Layers::Reset(); }

    void Write(const std::string& path, const std::string& text) {
        files_[path] = text;
        folder_.Write(path, text);
    }
    // Changes the first `from` in a file already written into `to`.
    void Replace(const std::string& path, const std::string& from, const std::string& to) {
        std::string text = files_[path];
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "'" << from << "' is not in " << path;
        text.replace(at, from.size(), to);
        Write(path, text);
    }

    // "file:line" of the first line of a file that holds `needle` (after `after`, when given), as
    // problem lines start.
    std::string At(const std::string& path, const std::string& needle, const std::string& after = {}) const {
        const auto found = files_.find(path);
        if (found == files_.end()) {
            ADD_FAILURE() << path << " was not written";
            return path;
        }
        const std::string& text = found->second;
        const std::size_t from = after.empty() ? 0 : text.find(after);
        const std::size_t at = from == std::string::npos ? from : text.find(needle, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "'" << needle << "' is not in " << path;
            return path;
        }
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        return path + ":" + std::to_string(line);
    }

    // Every problem the folder has, one formatted line each.
    std::vector<std::string> Validate() const { return Checked().Lines(); }
    // What `crushlane validate` prints for the folder: causes by place, each with what follows
    // from it folded under it.
    std::string Printed() const {
        std::ostringstream out;
        Checked().Print(out);
        return out.str();
    }
    engine::LoadReport Checked() const {
        engine::World world;
        engine::AssetDatabase database(world, folder_.path());
        engine::AssetValidator validator(database);
        engine::LoadReport report;
        validator.Run(report);
        return report;
    }

    void ExpectNoProblems() const {
        const std::vector<std::string> lines = Validate();
        EXPECT_EQ(lines, std::vector<std::string>{}) << Joined(lines);
    }

    // The five vehicles the game takes, with their merge tables: each a whole vehicle as crush mode
    // and the board expect it.
    void WriteVehicles() {
        Write("data/items/vehicle.json", R"({ "asset": "ItemType", "fields": { "type": "Vehicle" } })");
        for (int level = 1; level <= 5; ++level) {
            const std::string n = std::to_string(level);
            const std::string table = level < 5 ? R"({ "data/items/vehicle.json": "data/merge/vehicle_)" +
                                                      std::to_string(level + 1) + R"(.json" })"
                                                : "{}";
            Write("data/merge/vehicle_" + n + ".json", R"({ "asset": "MergeData", "fields": {
  "level": )" + n + R"(,
  "skinTemplate": "prefabs/vehicles/vehicle_)" + n + R"(.json",
  "ownType": "data/items/vehicle.json",
  "mergeDictionary": )" + table + R"( } }
)");
            Write("prefabs/vehicles/vehicle_" + n + ".json", VehiclePrefab(level));
        }
    }

    static std::string VehiclePrefab(int level) {
        const std::string n = std::to_string(level);
        return R"({
  "name": "Vehicle_)" +
               n + R"(", "layer": "Entity",
  "components": [
    { "component": "BoxCollider", "fields": { "size": [0.8, 0.6, 1.2], "isTrigger": true } },
    { "component": "InputController", "fields": { "gridBoxLayer": ["GridBox"], "entityLayer": ["Entity"] } },
    { "component": "Entity_Vehicle", "fields": {
      "type": "Vehicle_)" +
               n + R"(", "mergeable": true,
      "inputController": "#:InputController",
      "movementController": "#:MovementController_Vehicle",
      "mergeController": "#:EntityMergeController",
      "mergeData": "data/merge/vehicle_)" +
               n + R"(.json",
      "_gfx": "#Gfx", "_lineMovement": "#:Vehicle_MovementOnLine", "_collider": "#:BoxCollider",
      "_levelText": "#Label:WorldText" } },
    { "component": "MovementController_Vehicle", "fields": {
      "_entity": "#:Entity_Vehicle", "_gameAreaLayer": ["GameGrid"], "_rayBlockLayer": ["UI"] } },
    { "component": "EntityMergeController", "fields": { "_entity": "#:Entity_Vehicle", "_pooling": true } },
    { "component": "Vehicle_MovementOnLine", "enabled": false, "fields": {
      "_vehicle": "#:Entity_Vehicle", "_vehicleWheelRotate": "#Gfx:Rotation", "_speed": 4,
      "_vehicleGfx": "#Gfx", "_lineScale": [1.2, 1.2, 1.2], "_cart": "#:PathCart", "_pathOffSet": 0.5 } },
    { "component": "PathCart", "enabled": false },
    { "component": "Vehicle_Combat", "fields": { "_maxHealt": )" +
               n + R"(, "_entity": "#:Entity_Vehicle", "_destroyWallTag": "Base" } }
  ],
  "children": [
    { "name": "Gfx", "components": [{ "component": "MeshRenderer" },
                                    { "component": "Rotation", "enabled": false, "fields": { "_wheels": ["#Gfx/Wheel"], "_speed": 12 } }],
      "children": [{ "name": "Wheel" }] },
    { "name": "Label", "components": [{ "component": "WorldText" }] }
  ]
}
)";
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text.empty() ? "(no problems)" : text;
    }

    test_support::ScratchFolder folder_{"rules"};
    std::map<std::string, std::string> files_;
};

// One case of a table of broken data: the first `from` in `file` becomes `to`, and validation then
// reports exactly one line, at the line of `anchor` (the first after `after`, when given), saying
// `where` ("Object: Type.field", "Type.field" for a data asset, or "Object") and `message`. A fault
// reported in another file than the broken one (a list of prices too long for the button that uses
// it) names that file in `reportedIn`.
struct Broken {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* anchor;
    const char* where;
    const char* message;
    const char* after = "";
    const char* reportedIn = nullptr;
    // A fault in a part shows once per copy (its own file and each level that has it): the line
    // above is one of `copies` lines that all give the same message. A message that starts with
    // the object's quoted name ('Zombie_1' has …) names each copy's own object there instead.
    std::size_t copies = 1;
};

// The message a copy of an object gives for the same fault: all of it after a leading quoted name.
inline std::string CopiedMessage(const std::string& message) {
    if (message.empty() || message.front() != '\'') return message;
    const std::size_t end = message.find("' ");
    return end == std::string::npos ? message : message.substr(end + 2);
}

inline std::string BrokenName(const ::testing::TestParamInfo<Broken>& param) { return param.param.what; }

// A table of broken cases over the data a suite's fixture writes:
//   class BoardProblems : public rules_test::BrokenCases<BoardRules> {};
//   TEST_P(BoardProblems, AreOneLine) { ExpectTheOneProblem(); }
//   INSTANTIATE_TEST_SUITE_P(Grid, BoardProblems, ::testing::Values(Broken{...}, ...), rules_test::BrokenName);
template <class Fixture>
class BrokenCases : public Fixture, public ::testing::WithParamInterface<Broken> {
protected:
    void ExpectTheOneProblem() {
        const Broken& broken = GetParam();
        this->Replace(broken.file, broken.from, broken.to);
        const std::string expected = this->At(broken.reportedIn ? broken.reportedIn : broken.file, broken.anchor,
                                              broken.after) +
                                     ": " + broken.where + ": " + broken.message;
        const std::vector<std::string> lines = this->Validate();
        if (broken.copies == 1) {
            EXPECT_EQ(lines, std::vector<std::string>{expected});
            return;
        }
        ASSERT_EQ(lines.size(), broken.copies) << this->Joined(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in\n" << this->Joined(lines);
        const std::string copied = CopiedMessage(broken.message);
        for (const std::string& line : lines) EXPECT_NE(line.find(copied), std::string::npos) << line;
    }
};

}  // namespace rules_test
