/*
 * Checks the asset rules for tutorial data by writing a small complete level as JSON, breaking one
 * thing in it and comparing the reported problems. Hint and Step produce the repeated objects,
 * SetUp puts the level together, and Line builds the expected report with its place in the file.
 * The tests edit by matching exact text, so the spacing, field order and line breaks of the
 * template are part of what they rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AssetRulesFixture.h"

namespace tutorial_rules_test {
namespace {

constexpr const char* Level = "prefabs/tutorial.json";

// `kind` is used as object name, as component name and in the image path: "SwipeAnimation" gives
// `Point_SwipeAnimation` and `#Hints/SwipeAnimation/Hand`. It must therefore match the keys and
// paths that SetUp lists under `_animations`.
std::string Hint(const std::string& kind) {
    return R"(    { "name": ")" + kind + R"(", "components": [{ "component": "Point_)" + kind +
           R"(", "enabled": false, "fields": { "_pointImage": "#Hints/)" + kind + R"(/Hand" } }],
      "children": [{ "name": "Hand", "active": false }] })";
}

// `own` is pasted in as the last required fields, so it must not end in a comma; the comma comes
// with `next`. An empty `next` leaves `_nextTutorial` out altogether, which makes this the last
// step of its tree.
std::string Step(const std::string& name, const std::string& type, const std::string& own,
                 const std::string& next) {
    // In a raw string both backslashes of the explanation reach the file, and JSON reads them as
    // one. The field thus holds a backslash and an n, not a line break.
    return R"(    { "name": ")" + name + R"(", "components": [{ "component": ")" + type + R"(", "enabled": false, "fields": {
      "_animationController": "#Hints:PointAnimationController", "_tutorialController": "#:TutorialController",
      "_text": "#Panel/Label:Text", "_explanation": "Drag\\nit", )" +
           own + (next.empty() ? "" : R"(, "_nextTutorial": ")" + next + R"(")") + R"( } }] })";
}

// A level's tutorial: two chained steps over a cell and a vehicle purchase, its hints and panel.
class TutorialRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        // References start at the level's root: `#Panel/Label:Text` is the Text on the panel's
        // label, and `#:TutorialController` sits on the root itself. Move hands over to Merge,
        // which has no next step.
        Write(Level, R"({
  "name": "Tutorial",
  "components": [{ "component": "TutorialController", "fields": {
    "_tutorialTrees": [{ "_startNode": "#Move:MoveTutorial" }] } }],
  "children": [
    { "name": "Hints", "components": [{ "component": "PointAnimationController", "fields": { "_animations": {
        "SelectAnimation": "#Hints/SelectAnimation:Point_SelectAnimation",
        "SwipeAnimation": "#Hints/SwipeAnimation:Point_SwipeAnimation",
        "ClickAnimation": "#Hints/ClickAnimation:Point_ClickAnimation" } } }],
      "children": [
)" + Hint("SelectAnimation") + ",\n" +
                         Hint("SwipeAnimation") + ",\n" + Hint("ClickAnimation") + R"(
      ] },
    { "name": "Panel", "active": false, "children": [{ "name": "Label", "components": [{ "component": "Text" }] }] },
    { "name": "Cell", "components": [{ "component": "GridBox", "fields": { "slot": "#Cell:Slot" } }, { "component": "Slot" }] },
    { "name": "Vehicles", "components": [{ "component": "VehicleController", "fields": { "_spawnPosition": "#Cell:GridBox" } }] },
)" + Step("Move", "MoveTutorial", R"("_targetGridBox": "#Cell:GridBox", "_vehicleController": "#Vehicles:VehicleController")",
          "#Merge:MergeTutorial") +
                         ",\n" +
                         Step("Merge", "MergeTutorial", R"("_entityController": "#Vehicles:VehicleController")", "") +
                         R"(
  ]
}
)");
    }

    // `object` carries the object's path and its component, so "Tutorial/Move: MoveTutorial" with
    // "_nextTutorial" reads "Tutorial/Move: MoveTutorial._nextTutorial: " and then the message.
    // The place in front is found from `anchor`, text that must still be in the file after the
    // edit.
    std::string Line(const std::string& anchor, const std::string& object, const std::string& field,
                     const std::string& message, const std::string& after = {}) const {
        return At(Level, anchor, after) + ": " + object + "." + field + ": " + message;
    }
};

TEST_F(TutorialRules, AWholeTutorialIsClean) {
    // The baseline for the other tests: as the unedited level reports nothing, what they find
    // comes from their own edit.
    EXPECT_EQ(Validate(), std::vector<std::string>{}) << Joined(Validate());
}

TEST_F(TutorialRules, ANextStepOutsideTheTreeIsReported) {
    // The other prefab does have a MergeTutorial, so the reference has a target of the right type
    // and only its location is at fault.
    Write("prefabs/other.json", "{ \"name\": \"Other\", \"components\": [{ \"component\": \"MergeTutorial\", \"enabled\": false }] }");
    Replace(Level, R"("_nextTutorial": "#Merge:MergeTutorial")", R"("_nextTutorial": "prefabs/other.json:MergeTutorial")");
    const std::vector<std::string> problems = Validate();
    // Searched for instead of compared as a whole, since the bare step in the other prefab leaves
    // its own fields unset and may add problems.
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        Line("\"_nextTutorial\"", "Tutorial/Move: MoveTutorial", "_nextTutorial",
                             "refers to 'Other' outside this step's tree: a copy of the level would hand over to that one")),
              problems.end())
        << Joined(problems);
}

TEST_F(TutorialRules, AStepChainThatLoopsIsReported) {
    // Closes the ring Move, Merge, Move. The report expected below is the one for Move, which
    // names Merge as the way back.
    Replace(Level, R"("_entityController": "#Vehicles:VehicleController")",
            R"("_entityController": "#Vehicles:VehicleController", "_nextTutorial": "#Move:MoveTutorial")");
    const std::vector<std::string> problems = Validate();
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        Line("\"_nextTutorial\"", "Tutorial/Move: MoveTutorial", "_nextTutorial",
                             "leads back to this step through 'Merge': the tree never ends")),
              problems.end())
        << Joined(problems);
}

TEST_F(TutorialRules, AHintWithoutItsImageIsReported) {
    // The field stays in the file as null, so the report can point at its own line.
    Replace(Level, R"("_pointImage": "#Hints/SwipeAnimation/Hand")", R"("_pointImage": null)");
    EXPECT_EQ(Validate(), (std::vector<std::string>{Line("\"_pointImage\": null", "Tutorial/Hints/SwipeAnimation: Point_SwipeAnimation",
                                                          "_pointImage", "is required but not set")}))
        << Joined(Validate());
}

TEST_F(TutorialRules, AMissingKindOfHintIsReported) {
    // The removed text begins with the comma and line break after the previous entry, so what
    // remains is still valid JSON.
    Replace(Level, R"(,
        "ClickAnimation": "#Hints/ClickAnimation:Point_ClickAnimation")",
            "");
    EXPECT_EQ(Validate(), (std::vector<std::string>{Line("\"_animations\"", "Tutorial/Hints: PointAnimationController",
                                                          "_animations",
                                                          "has no ClickAnimation: the steps that use it show no pointer")}))
        << Joined(Validate());
}

TEST_F(TutorialRules, AStepWithoutItsTargetIsReported) {
    // With the field gone there is no line of its own to point at, so the report falls back on the
    // line with the step's name.
    Replace(Level, R"("_targetGridBox": "#Cell:GridBox", )", "");
    EXPECT_EQ(Validate(), (std::vector<std::string>{Line("\"name\": \"Move\"", "Tutorial/Move: MoveTutorial",
                                                          "_targetGridBox", "is required but not set")}))
        << Joined(Validate());
}

TEST_F(TutorialRules, ATreeWithoutAFirstStepIsReported) {
    // The tree's entry stays in the list without a step, which is why the field is named with its
    // index, `_tutorialTrees[0]`.
    Replace(Level, R"({ "_startNode": "#Move:MoveTutorial" })", R"({ "_startNode": null })");
    EXPECT_EQ(Validate(), (std::vector<std::string>{Line("\"_startNode\"", "Tutorial: TutorialController",
                                                          "_tutorialTrees[0]._startNode",
                                                          "is not set: the tree has no step to start")}))
        << Joined(Validate());
}

}  // namespace
}  // namespace tutorial_rules_test
