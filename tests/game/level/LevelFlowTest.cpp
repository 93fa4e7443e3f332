/*
 * Drives a LevelGameController through creation, finish and rebuild with bare levels that have no
 * screens or rules of their own. A test makes templates outside the scene, hands them to the
 * controller and steps the world: the first step clones the current level, FinishGame settles the
 * stored level number at once, and a later step swaps in the next clone. Stored settings and the
 * static level events are shared between these parts, so handlers added here last until the
 * fixture's teardown clears them.
 */
#include "LevelFixture.h"

namespace level_test {

ENGINE_REGISTER_TYPE(FinishesOnEnable);

namespace {

using game::LevelBehaviour;
using game::LevelState;

class LevelFlow : public LevelFixture {
protected:
    LevelBehaviour& first = MakeTemplate("Level1");
    LevelBehaviour& second = MakeTemplate("Level2");
};

TEST_F(LevelFlow, AFreshInstallPlaysTheFirstOrderedTemplateBeforeTheFirstFrame) {
    auto& controller = MakeController({&first, &second});
    EXPECT_EQ(controller.CurrentLevel(), nullptr);
    world.Step();
    ASSERT_NE(controller.CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevelName(controller), "Level1");
    EXPECT_FALSE(controller.CurrentLevel()->sceneObject().IsTemplate());
    EXPECT_EQ(controller.CurrentLevel()->levelState, LevelState::Start);
    EXPECT_FALSE(controller.CurrentLevel()->HasStarted());
    // The level number 1 comes from the default of the read; a fresh install stores nothing until
    // a level is won.
    EXPECT_FALSE(world.Settings().HasKey("Level"));
}

TEST_F(LevelFlow, AWinAdvancesTheLevelAfterGameOverAndRebuildsOnePhysicsStepLater) {
    auto& controller = MakeController({&first, &second});
    world.Step(0.01);  // a frame without a physics step
    LevelBehaviour* played = controller.CurrentLevel();
    played->levelState = LevelState::Game;
    played->StartGame();
    EXPECT_TRUE(played->HasStarted());

    // GameOver handlers still read the number of the level just played: 1 here, and 2 once
    // FinishGame has returned.
    int levelSeenByGameOver = 0;
    LevelBehaviour::GameOver.Add([&](LevelBehaviour&, bool) { levelSeenByGameOver = StoredLevel(); });
    played->FinishGame(true);
    EXPECT_EQ(levelSeenByGameOver, 1);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(StoredPrevious(), 0);
    EXPECT_TRUE(played->HasCompleted());
    EXPECT_EQ(controller.CurrentLevel(), played);  // nothing is rebuilt inside the call

    // The reference turns empty when the level is destroyed, while the plain pointer would dangle
    // after the rebuild. The frames add up to 0.01, 0.015 and 0.025 s, and a physics step falls
    // due only in the last.
    const engine::Ref<LevelBehaviour> old = played;
    world.Step(0.005);  // still no physics step
    EXPECT_EQ(controller.CurrentLevel(), played);
    world.Step(0.01);  // the physics step comes, then the rebuild, then the old level goes
    EXPECT_EQ(CurrentLevelName(controller), "Level2");
    EXPECT_FALSE(old);
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(LevelFlow, ALossReplaysTheSameLevelWithAFreshClone) {
    auto& controller = MakeController({&first, &second});
    world.Step();
    const engine::Ref<LevelBehaviour> played = controller.CurrentLevel();
    played->FinishGame(false);
    EXPECT_TRUE(played->HasCompleted());
    world.StepFrames(3);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_FALSE(world.Settings().HasKey("Level"));
    EXPECT_EQ(CurrentLevelName(controller), "Level1");
    // Both clones are called Level1, so the emptied reference is what proves the swap.
    EXPECT_FALSE(played);
    EXPECT_FALSE(controller.CurrentLevel()->HasCompleted());
}

TEST_F(LevelFlow, ASecondFinishDoesNothing) {
    auto& controller = MakeController({&first, &second});
    world.Step();
    int gameOvers = 0;
    LevelBehaviour::GameOver.Add([&](LevelBehaviour&, bool) { ++gameOvers; });
    controller.CurrentLevel()->FinishGame(true);
    controller.CurrentLevel()->FinishGame(true);
    controller.CurrentLevel()->FinishGame(false);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(LevelFlow, AFirstLevelThatFinishesWhileBeingCreatedIsReplaced) {
    // The template's child finishes its level on being enabled, which happens while the clone is
    // still being made, so the win is stored as 2 and the rebuild must still follow.
    LevelBehaviour& alreadyWon = MakeTemplate("AlreadyWon", true);
    auto& controller = MakeController({&alreadyWon, &second});
    world.StepFrames(3);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(CurrentLevelName(controller), "Level2");
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(LevelFlow, ALaterLevelThatFinishesWhileBeingCreatedIsReplacedToo) {
    LevelBehaviour& alreadyWon = MakeTemplate("AlreadyWon", true);
    LevelBehaviour& third = MakeTemplate("Level3");
    auto& controller = MakeController({&first, &alreadyWon, &third});
    world.Step();
    controller.CurrentLevel()->FinishGame(true);
    // Two swaps have to fit in these frames: Level1 gives way to AlreadyWon, which wins on
    // creation, moves the number from 2 to 3 and gives way to Level3.
    world.StepFrames(4);
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_EQ(CurrentLevelName(controller), "Level3");
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(LevelFlow, CreationEventsComeInOrderAroundCurrentLevel) {
    std::vector<std::string> events;
    // The handlers capture this pointer by reference and are added before it is set. That works
    // because MakeController builds no level; the first creation event comes in world.Step.
    game::LevelGameController* controller = nullptr;
    LevelBehaviour::Created.Add([&](LevelBehaviour& level) {
        events.push_back(std::string("created, current set: ") + (controller->CurrentLevel() == &level ? "yes" : "no"));
    });
    game::LevelAdjustor::LevelCreated.Add([&] {
        events.push_back(std::string("level created, current set: ") + (controller->CurrentLevel() ? "yes" : "no"));
    });
    game::LevelAdjustor::LevelDisposed.Add([&] {
        events.push_back(std::string("disposed, current set: ") + (controller->CurrentLevel() ? "yes" : "no"));
    });
    LevelBehaviour::Destroyed.Add([&](LevelBehaviour&) { events.push_back("destroyed"); });
    controller = &MakeController({&first, &second});
    world.Step();
    controller->CurrentLevel()->FinishGame(false);
    world.StepFrames(2);
    const std::vector<std::string> expected{
        "created, current set: no", "level created, current set: yes",  // the first level
        "disposed, current set: no",  "created, current set: no",        // the rebuild...
        "level created, current set: yes",
        "destroyed",                                                      // ...and the old level at the frame's end
    };
    EXPECT_EQ(events, expected);
}

TEST_F(LevelFlow, LookupsDuringTheRebuildStillFindTheOldLevelsCachedInstance) {
    // A level-owned single-instance component, cached while the old level lives.
    struct Probe final : game::SingletonBehaviour<Probe> {};
    auto& probeTemplate = MakeTemplate("WithProbe");
    world.templates().CreateObject("Probe", &probeTemplate.transform()).AddComponent<Probe>();
    // The same template stands in both places, so the level after the win brings a Probe of its
    // own and the two instances can be told apart.
    auto& controller = MakeController({&probeTemplate, &probeTemplate});
    world.Step();
    Probe* oldProbe = Probe::Instance();
    ASSERT_NE(oldProbe, nullptr);
    Probe* seenDuringRebuild = nullptr;
    LevelBehaviour::Created.Add([&](LevelBehaviour&) { seenDuringRebuild = Probe::Instance(); });
    controller.CurrentLevel()->FinishGame(true);
    world.StepFrames(2);
    // The old level lives until the frame's end, so the cached instance still answers while the
    // new one is being created.
    EXPECT_EQ(seenDuringRebuild, oldProbe);
    EXPECT_NE(Probe::Instance(), nullptr);
    EXPECT_NE(Probe::Instance(), seenDuringRebuild);
}

TEST_F(LevelFlow, DisposingWithoutALevelIsReportedAndHarmless) {
    game::LevelController_LevelBehaviour adjustor;
    int disposed = 0;
    game::LevelAdjustor::LevelDisposed.Add([&] { ++disposed; });
    engine::ScopedLogCapture capture;
    adjustor.DisposeLevel();
    EXPECT_EQ(disposed, 0);
    EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "no level"));
}

TEST_F(LevelFlow, AnExhaustedOrderedListWithoutSecondaryTemplatesBuildsNothing) {
    // Number 5 lies past the two ordered templates, and the secondary list that would serve it is
    // empty.
    world.Settings().SetInt("Level", 5);
    engine::ScopedLogCapture capture;
    auto& controller = MakeController({&first, &second});
    world.Step();
    EXPECT_EQ(controller.CurrentLevel(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "level 5"));
}

}  // namespace
}  // namespace level_test
