/*
 * Plays a level through its screens, from start through win or loss to the next level or a retry,
 * and checks which objects are active at each point. Progress is written to the settings before
 * the controller is made, since the first level is built from it. Checks right after a call cover
 * what must change at once, while stepping frames gives moving counters, the reward count and the
 * change of level time to finish.
 */
#include <string>

#include "LevelScreensFixture.h"

namespace level_test {
namespace {

using game::GameManager;
using game::LevelState;

class LevelScreens : public LevelScreensFixture {};

TEST_F(LevelScreens, TheStartScreenShowsTheLevelNumber) {
    world.Settings().SetInt("Level", 12);
    Begin();
    EXPECT_EQ(Screen("LevelText").GetComponent<engine::Text>()->text(), "Level 12");
    EXPECT_TRUE(Screen("StartScreen").activeSelf());
    EXPECT_FALSE(Screen("GameScreen").activeSelf());
}

TEST_F(LevelScreens, TheUpgradeScreenShowsFromItsFirstLevelOn) {
    struct Case {
        int level;
        bool shown;
    };
    // The cases stand on both sides of the template's _minUpgradeLevel of 3.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        world.Settings().SetInt("Level", c.level);
        auto& made = MakeController({level, level, level, level, level});
        world.Step();
        EXPECT_EQ(Screen("UpgradeScreen").activeSelf(), c.shown);
        // Both the controller and its level have to be gone before the next case makes its own;
        // the step lets the destruction take effect.
        engine::Destroy(made.sceneObject());
        engine::Destroy(Current().sceneObject());
        world.Step();
    }
}

TEST_F(LevelScreens, BelowItsFirstLevelTheUpgradeScreenStaysAsTheSceneHasIt) {
    // Changes the template, because no level exists yet. Level 1 is below the upgrade screen's
    // first level, so its flag must come through unchanged until play hides the screen.
    Find(level->sceneObject(), "UpgradeScreen")->SetActive(true);
    Begin();
    EXPECT_TRUE(Screen("UpgradeScreen").activeSelf());
    PressPlay();
    EXPECT_FALSE(Screen("UpgradeScreen").activeSelf());
}

TEST_F(LevelScreens, PlaySwitchesToTheGameScreenOnceAndGreysItsButton) {
    // At level 3 the upgrade screen is showing, so the later check that play hides it means
    // something.
    world.Settings().SetInt("Level", 3);
    Begin();
    int starts = 0;
    game::LevelBehaviour::Started.Add([&](game::LevelBehaviour&) { ++starts; });
    PressPlay();
    EXPECT_EQ(Current().levelState, LevelState::Game);
    EXPECT_FALSE(ButtonOf("PlayButton").interactable());
    EXPECT_FALSE(Screen("StartScreen").activeSelf());
    EXPECT_FALSE(Screen("UpgradeScreen").activeSelf());
    EXPECT_TRUE(Screen("GameScreen").activeSelf());
    // A second press: the button is greyed, and even a direct call finds the level in Game.
    PressPlay();
    InLevel<game::LevelUIManager>().Play(nullptr);
    EXPECT_EQ(starts, 1);
}

TEST_F(LevelScreens, PlayIsIgnoredWhileTheStartScreenIsHidden) {
    Begin();
    Screen("StartScreen").SetActive(false);
    // Calls Play directly with its button, so the refusal must come from Play itself: it may
    // neither start the level nor grey the button.
    InLevel<game::LevelUIManager>().Play(&ButtonOf("PlayButton"));
    EXPECT_EQ(Current().levelState, LevelState::Start);
    EXPECT_TRUE(ButtonOf("PlayButton").interactable());
}

TEST_F(LevelScreens, AWinOpensTheWinAndStatisticsScreensAndMovesTheGemCounter) {
    Begin();
    PressPlay();
    InLevel<GameManager>().Win();
    // No frame has passed since Win, so the state and the screens must have changed within that
    // call.
    EXPECT_EQ(Current().levelState, LevelState::Finish);
    EXPECT_FALSE(Screen("GameScreen").activeSelf());
    EXPECT_TRUE(Screen("StatsScreen").activeSelf());
    EXPECT_TRUE(Screen("WinScreen").activeSelf());
    EXPECT_FALSE(Screen("FailScreen").activeSelf());
    EXPECT_FALSE(Screen("Coins").activeSelf());
    // Unlike the screens, the gem counter travels over several frames. It must end at the position
    // and scale of the template's GemEnd object.
    world.StepFrames(40);
    const engine::Transform& gems = Screen("Gems").transform();
    EXPECT_NEAR(gems.position().x, 500.0f, 1e-3f);
    EXPECT_NEAR(gems.position().y, 900.0f, 1e-3f);
    EXPECT_NEAR(gems.localScale().x, 1.5f, 1e-4f);
}

TEST_F(LevelScreens, AWinThenTheBaseInTheSameStepNeverShowsTheFailScreen) {
    Begin();
    PressPlay();
    InLevel<GameManager>().Win();
    // Damages the base with no step in between, when the level is already in Finish. The loss must
    // then be ignored for good, which the 200 frames below check.
    InLevel<game::TowerScript>().GetDamage(1);
    world.StepFrames(200);
    EXPECT_TRUE(Screen("WinScreen").activeSelf());
    EXPECT_FALSE(Screen("FailScreen").activeSelf());
    EXPECT_FALSE(Screen("RetryButton").activeSelf());
    EXPECT_TRUE(Screen("NextButton").activeSelf());
}

// The end button appears exactly when the reward's count has finished, not a frame before.
TEST_F(LevelScreens, TheEndButtonShowsOnlyAfterTheRewardCount) {
    struct Case {
        bool won;
        std::string button;
    };
    for (const Case& c : {Case{true, "NextButton"}, Case{false, "RetryButton"}}) {
        SCOPED_TRACE(c.button);
        // Clears what the previous case stored, so that both cases start from the same progress.
        world.Settings().DeleteAll();
        auto& made = MakeController({level, level});
        world.Step();
        PressPlay();
        // Two kills are worth two coins here, which gives the loop below a known amount to wait
        // for.
        InLevel<game::StatsManager>().IncreaseStats(game::StatType::Killed_Enemies);
        InLevel<game::StatsManager>().IncreaseStats(game::StatType::Killed_Enemies);
        if (c.won) {
            InLevel<GameManager>().Win();
        } else {
            InLevel<GameManager>().Lose();
        }
        // Read after the outcome, so only the reward is still to come: with 40 coins here, the
        // count is finished at 42.
        const int before = Coins().TotalCoin();
        bool rewardSeen = false;
        int framesWithButtonBeforeReward = 0;
        // Ends when the button shows, or after 300 frames if it never does; the last check of the
        // case then catches that.
        for (int frame = 0; frame < 300 && !Screen(c.button).activeSelf(); ++frame) {
            world.Step();
            // Looks at the coins before the button, so a button that appears in the very frame in
            // which the count ends is accepted.
            if (Coins().TotalCoin() == before + 2) rewardSeen = true;
            if (!rewardSeen && Screen(c.button).activeSelf()) ++framesWithButtonBeforeReward;
        }
        EXPECT_TRUE(rewardSeen);
        EXPECT_EQ(framesWithButtonBeforeReward, 0);
        EXPECT_TRUE(Screen(c.button).activeSelf());
        engine::Destroy(made.sceneObject());
        engine::Destroy(Current().sceneObject());
        world.Step();
    }
}

TEST_F(LevelScreens, NextAdvancesTheLevelAndRetryReplaysIt) {
    Begin();
    PressPlay();
    InLevel<GameManager>().Win();
    world.StepFrames(200);
    // Belongs to the level just won and is used for both clicks before the world steps on and
    // replaces that level.
    engine::Button& next = ButtonOf("NextButton");
    next.Click();
    EXPECT_FALSE(next.interactable());
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 2);
    next.Click();  // greyed: nothing more
    // After these frames Screen finds the objects of the new level, so the text below is that of
    // level 2.
    world.StepFrames(3);
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 2);
    EXPECT_EQ(Screen("LevelText").GetComponent<engine::Text>()->text(), "Level 2");

    PressPlay();
    LoseAndRetry();
    // Losing and retrying must leave the stored number at 2, while the fresh copy waits in Start
    // again.
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 2);
    EXPECT_EQ(Current().levelState, LevelState::Start);
}

}  // namespace
}  // namespace level_test
