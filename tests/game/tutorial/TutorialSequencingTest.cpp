/*
 * Checks how the tutorial controller and its steps hand over to each other. The steps here finish
 * only when a test calls Finish, and they write what they receive into one shared list, so the
 * order across steps can be compared. Steps and trees are set up before StartLevel, which enables
 * the first step of the current tree; a finished step passes on to its next one, and the last one
 * ends the tree.
 */
#include <string>
#include <vector>

#include "engine/settings/StoredSettings.h"
#include "game/tutorial/TutorialBase.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace {

using tutorial_test::TutorialFixture;

// A step the test finishes by hand; it records what reaches it.
class HandStep final : public game::TutorialBase {
public:
    // Not owned, and null until the test class sets it. AddStep adds the component before
    // disabling it, so an enable at that point is not recorded.
    std::vector<std::string>* calls = nullptr;
    void Set(game::Entity* entity) override { Record(entity ? "set:" + entity->name() : "set:none"); }
    void OnEnable() override {
        // The base class still does its own work on enabling; the record only follows it.
        TutorialBase::OnEnable();
        Record("enable");
    }
    void Finish(game::Entity* entity = nullptr) { NextTutorial(entity); }

private:
    // Entries read "Second:enable" or "Second:set:" and the vehicle's name.
    void Record(const std::string& what) {
        if (calls) calls->push_back(name() + ":" + what);
    }
};

class TutorialSequencing : public TutorialFixture {
protected:
    HandStep& Step(const std::string& name, const std::string& explanation = "Step") {
        HandStep& step = AddStep<HandStep>(name, explanation);
        step.calls = &calls;
        return step;
    }

    std::vector<std::string> calls;
};

TEST_F(TutorialSequencing, TheLevelStartShowsTheFirstStepWithItsLineBreaks) {
    // The source's double backslash makes a backslash and an n, as level data holds it. The label
    // must show a real line break.
    HandStep& first = Step("First", "Buy a car\\nwith coins");
    AddTree(first);
    StartLevel();
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text(), "Buy a car\nwith coins");
    // There is no next step, so finishing also hides the panel.
    first.Finish();
    EXPECT_FALSE(first.enabled());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TutorialSequencing, TheNextStepIsEnabledBeforeItIsHandedTheVehicle) {
    HandStep& first = Step("First");
    HandStep& second = Step("Second");
    first._nextTutorial = &second;
    AddTree(first);
    StartLevel();
    game::Entity_Vehicle& vehicle = Buy();
    // Drops what starting the level recorded, leaving only the hand-over to compare.
    calls.clear();
    first.Finish(&vehicle);
    EXPECT_EQ(calls, (std::vector<std::string>{"Second:enable", "Second:set:" + vehicle.name()}));
    EXPECT_FALSE(first.enabled());
    EXPECT_TRUE(second.enabled());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(TutorialSequencing, TheLastStepEndsItsTreeOnceAndTheNextTreeWaitsForItsCall) {
    HandStep& first = Step("First");
    HandStep& second = Step("Second");
    int ended = 0;
    AddTree(first);
    AddTree(second);
    // Attached through the index once both trees are in place, as adding a tree can move the ones
    // already in the list.
    controller->_tutorialTrees[0].OnTutorialEnded.Add([&] { ++ended; });
    StartLevel();
    first.Finish();
    EXPECT_EQ(CountLogged("Tutorial end"), 1u);
    // The index moves on when a tree ends, but the second tree's step stays disabled until
    // StartTutorial is called.
    EXPECT_EQ(controller->_tutorialIndex, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(second.enabled());
    controller->StartTutorial();
    EXPECT_TRUE(second.enabled());
    second.Finish();
    EXPECT_EQ(controller->_tutorialIndex, 2);
    EXPECT_EQ(CountLogged("Tutorial end"), 2u);
}

TEST_F(TutorialSequencing, ASecondLevelStartDoesNotStartTheTutorialAgain) {
    HandStep& first = Step("First");
    AddTree(first);
    StartLevel();
    first.Finish();
    game::LevelBehaviour::Started.Raise(*level);
    EXPECT_FALSE(first.enabled());
    EXPECT_EQ(controller->_tutorialIndex, 1);
}

TEST_F(TutorialSequencing, StartingOrEndingPastTheLastTreeIsReportedNotFatal) {
    HandStep& first = Step("First");
    AddTree(first);
    StartLevel();
    first.Finish();
    // With one tree and the index at 1, both calls are past the end. Together they log a single
    // error and leave the index alone.
    controller->StartTutorial();
    controller->EndTutorial();
    EXPECT_EQ(controller->_tutorialIndex, 1);
    EXPECT_EQ(capture.Count(engine::LogKind::Error), 1u);
}

TEST_F(TutorialSequencing, AStoredFinishedTutorialIsSkippedOnTheNextRun) {
    controller->_tutorialIndexKey = "TutorialIndex";
    // Progress left in the settings by an earlier run would skip the tutorial, so the key is
    // cleared before the level starts.
    engine::StoredSettings::DeleteKey("TutorialIndex");
    HandStep& first = Step("First");
    AddTree(first);
    int skipped = 0;
    controller->OnTutorialSkipped.Add([&] { ++skipped; });
    StartLevel();
    first.Finish();
    EXPECT_EQ(engine::StoredSettings::GetInt("TutorialIndex", 0), 1);
    EXPECT_EQ(skipped, 0);

    // The next run's level comes with a fresh controller and steps.
    game::TutorialController& again = world.scene().CreateObject("Tutorial2").AddComponent<game::TutorialController>();
    // The key has to be set before the level start, when stored progress is compared with the
    // number of trees: 1 of 1 is finished.
    again._tutorialIndexKey = "TutorialIndex";
    HandStep& fresh = Step("Fresh");
    again._tutorialTrees.emplace_back()._startNode = &fresh;
    again.OnTutorialSkipped.Add([&] { ++skipped; });
    world.Step();
    game::LevelBehaviour::Started.Raise(*level);
    EXPECT_FALSE(fresh.enabled());
    // Both controllers count into the same variable, so 1 means that the skip was announced once
    // in all.
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(again.IsFinished());
}

TEST_F(TutorialSequencing, AHalfFinishedTutorialStartsAgainFromItsFirstTree) {
    controller->_tutorialIndexKey = "TutorialIndex";
    // 1 of 2 trees is not finished, so the stored progress is dropped and the index goes back to
    // 0.
    engine::StoredSettings::SetInt("TutorialIndex", 1);
    HandStep& first = Step("First");
    AddTree(first);
    AddTree(Step("Second"));
    StartLevel();
    EXPECT_TRUE(first.enabled());
    EXPECT_EQ(controller->_tutorialIndex, 0);
}

TEST(TutorialText, OnlyBackslashNBecomesALineBreak) {
    EXPECT_EQ(game::TutorialBase::ShownText("a\\nb\\n"), "a\nb\n");
    // The backslash before the t stays as it is, and so does the last one, which has nothing after
    // it.
    EXPECT_EQ(game::TutorialBase::ShownText("path\\to\\"), "path\\to\\");
    EXPECT_EQ(game::TutorialBase::ShownText(""), "");
}

}  // namespace
