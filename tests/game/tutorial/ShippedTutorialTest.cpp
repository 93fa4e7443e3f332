/*
 * Plays the shipped first level with the pointer and checks hints, coins, log lines, stored
 * progress and the start of the waves. SetUp finds the level's components once and attaches
 * counters for tree endings and waves; the tests then pass time, make gestures and read the
 * counters. Each test calls Play before it expects anything, because the tutorial starts with the
 * level. The first purchase ends the first tree, while the move, the second purchase and the merge
 * make up the second.
 */
#include <string>

#include "engine/scene/Screen.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/GridBox.h"
#include "game/board/Slot.h"
#include "game/board/VehicleController.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/EntityCreateButton.h"
#include "game/enemies/EnemySpawner.h"
#include "game/tutorial/BuyTutorial.h"
#include "game/tutorial/MergeTutorial.h"
#include "game/tutorial/MoveTutorial.h"
#include "game/tutorial/PointAnimationController.h"
#include "game/tutorial/TutorialController.h"
#include "tests/game/tutorial/ShippedLevelFixture.h"

namespace {

// The first level as the game ships it, played by the pointer: buy, move, buy again, merge, then
// the waves.
class ShippedTutorial : public tutorial_test::ShippedLevelFixture {
protected:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from there. Without this check the
        // lookups below would run with no level loaded.
        if (HasFatalFailure()) return;
        controller = &InLevel<game::TutorialController>();
        hints = &InLevel<game::PointAnimationController>();
        vehicles = &InLevel<game::VehicleController>();
        buyButton = &InLevel<game::EntityCreateButton>();
        spawner = &InLevel<game::EnemySpawner>();
        // Attached before Play, so no ending can be missed. The level must hold at least two trees
        // for these indexes.
        controller->_tutorialTrees[0].OnTutorialEnded.Add([this] { ++firstTreeEnded; });
        controller->_tutorialTrees[1].OnTutorialEnded.Add([this] { ++secondTreeEnded; });
        spawner->OnWaveStarted.Add([this](std::int32_t) { ++wavesStarted; });
    }

    game::CurrencyContainer& Coins() const { return *buyButton->_currencyContainer; }
    // Entries count from 0 in list order, and `at` throws when the vehicle was never created.
    game::Entity& Vehicle(std::size_t entry) const { return *vehicles->entityList.at(entry); }
    const game::PointAnimBase& Hint(game::PointAnimations kind) const { return *hints->Animation(kind); }
    bool Shown(game::PointAnimations kind) const { return Hint(kind).isActiveAndEnabled(); }

    // The buy step's hint shows after a second; then a tap on the button buys.
    void BuyThroughTheHint() {
        // 66 frames, just past the one-second delay. A failed ASSERT below ends this helper but
        // not the test that called it.
        Seconds(1.1f);
        ASSERT_TRUE(Shown(game::PointAnimations::ClickAnimation));
        Tap(*buyButton->_button);
        world.StepFrames(2);
    }
    // Both points are worked out before the drag starts, so neither object may move on its own
    // while the pointer is under way.
    void DragOnto(const engine::Component& from, const engine::Component& to) {
        Drag(ScreenOf(from.transform().position()), ScreenOf(to.transform().position()));
    }
    // A board cell (not a lane's) with nothing on it.
    const game::GridBox& FreeBoardCell() const {
        std::vector<game::GridBox*> cells;
        Level().sceneObject().GetComponentsInChildren(cells);
        for (const game::GridBox* cell : cells) {
            // Cells without a slot are passed over too. Availability is read at each call, so the
            // answer is only good until something lands there.
            if (!cell->CompareTag("CombatLine") && cell->slot && cell->slot->isAvailable) return *cell;
        }
        throw std::runtime_error("the board is full");
    }
    // Up to a few frames, until the physics step after the release has come.
    void UntilLogged(const std::string& text) {
        // Stops at the first match and gives up silently after four frames, so the caller still
        // has to check the count.
        for (int frame = 0; frame < 4 && CountLogged(text) == 0; ++frame) world.Step();
    }

    game::TutorialController* controller = nullptr;
    game::PointAnimationController* hints = nullptr;
    game::VehicleController* vehicles = nullptr;
    game::EntityCreateButton* buyButton = nullptr;
    game::EnemySpawner* spawner = nullptr;
    int firstTreeEnded = 0;
    int secondTreeEnded = 0;
    int wavesStarted = 0;
};

TEST_F(ShippedTutorial, TheBuyStepGivesAShortPlayerThePriceAfterOneSecond) {
    Play();
    EXPECT_EQ(CountLogged("Buy tutorial Started"), 1u);
    // Takes every coin, so the player cannot pay and the later total is the gift alone.
    Coins().RemoveCoin(Coins().TotalCoin());
    Seconds(0.5f);
    EXPECT_EQ(Coins().TotalCoin(), 0);
    EXPECT_FALSE(Shown(game::PointAnimations::ClickAnimation));
    // 0.5 and 0.6 seconds make 1.1, so the two sets of checks lie on either side of the one-second
    // mark.
    Seconds(0.6f);
    // The gift brings an empty purse to exactly the price, no more.
    EXPECT_EQ(Coins().TotalCoin(), buyButton->GetCurrentPrice());
    ASSERT_TRUE(Shown(game::PointAnimations::ClickAnimation));
    const glm::vec3 button = buyButton->_button->transform().position();
    EXPECT_EQ(Hint(game::PointAnimations::ClickAnimation).startPos, button);
    Tap(*buyButton->_button);
    world.StepFrames(2);
    EXPECT_EQ(vehicles->EntityCount(), 1);
    EXPECT_EQ(CountLogged("Buy tutorial Completed"), 1u);
    EXPECT_FALSE(Shown(game::PointAnimations::ClickAnimation));
    // The buy step is the whole first tree: one purchase ends it, and the move step of the next
    // tree has already started.
    EXPECT_EQ(firstTreeEnded, 1);
    EXPECT_EQ(CountLogged("Move tutorial Started"), 1u);
}

TEST_F(ShippedTutorial, TheBuyHintPulsesOnAPhoneSizedScreenJustBelowTheButtonsMiddle) {
    // Half the reference size: the hint's offset shrinks with the screen's canvas, so it stays on it.
    struct PhoneScreen {
        // The screen size is shared by the whole process. Restoring it in the destructor covers an
        // early return from a failed ASSERT, so later tests still get the default size.
        PhoneScreen() { engine::Screen::SetSize(540, 960); }
        ~PhoneScreen() { engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight); }
    } phone;
    Play();
    Seconds(1.1f);
    ASSERT_TRUE(Shown(game::PointAnimations::ClickAnimation));
    const glm::vec3 hand = Hint(game::PointAnimations::ClickAnimation)._pointImage->position();
    const glm::vec3 button = buyButton->_button->transform().position();
    EXPECT_FLOAT_EQ(hand.x, button.x);
    // At half the reference size the gap is 50, where the full size would have 100. The screen's y
    // grows upwards, so a lower hand has the smaller y.
    EXPECT_NEAR(button.y - hand.y, 50.0f, 0.5f);
    EXPECT_GT(hand.y, 0.0f);
}

TEST_F(ShippedTutorial, APlayerWithEnoughCoinsIsGivenNone) {
    Play();
    const int before = Coins().TotalCoin();
    // The test says nothing unless the starting coins already cover the price, so that is settled
    // first.
    ASSERT_GE(before, buyButton->GetCurrentPrice());
    Seconds(1.1f);
    EXPECT_EQ(Coins().TotalCoin(), before);
}

TEST_F(ShippedTutorial, TheMoveStepCompletesOnADropOntoAVehicleItCannotMergeWith) {
    Play();
    BuyThroughTheHint();
    game::Entity& first = Vehicle(0);
    game::GridBox* home = first.currentGridBox.Get();
    // The second vehicle gets another type than the bought one, so the drop cannot merge them. It
    // is created directly, without the buy button.
    vehicles->VehicleType(game::EntityType::Vehicle_2);
    ASSERT_TRUE(vehicles->CreateEntity());
    world.Step();
    DragOnto(first, Vehicle(1));
    // The refused drop sends the vehicle back to its old cell, yet the step still counts as done.
    EXPECT_EQ(first.currentGridBox.Get(), home);
    EXPECT_EQ(CountLogged("Move tutorial Moved"), 1u);
    EXPECT_FALSE(InLevel<game::MoveTutorial>().enabled());
}

TEST_F(ShippedTutorial, TheWholeTutorialRunsOnceAndThenTheWaves) {
    Play();
    BuyThroughTheHint();
    game::Entity& first = Vehicle(0);
    // The move step points at the vehicle, then shows the way to its cell.
    ASSERT_TRUE(Shown(game::PointAnimations::SelectAnimation));
    // The target is read from the step itself, so the test follows the level data if another cell
    // is chosen.
    DragOnto(first, *InLevel<game::MoveTutorial>()._targetGridBox);
    EXPECT_EQ(CountLogged("Move tutorial Moved"), 1u);
    BuyThroughTheHint();
    // Must hold before Vehicle(1) is read below.
    ASSERT_EQ(vehicles->EntityCount(), 2);
    game::Entity& second = Vehicle(1);
    EXPECT_EQ(CountLogged("Merge tutorial Started"), 1u);
    EXPECT_EQ(wavesStarted, 0);

    // A drop on a free cell merges nothing: one physics step later the step starts over.
    const game::GridBox& freeCell = FreeBoardCell();
    DragOnto(second, freeCell);
    EXPECT_EQ(second.currentGridBox.Get(), &freeCell);
    // Nothing is cancelled right at the release; the message comes with a later physics step,
    // which UntilLogged waits for.
    EXPECT_EQ(CountLogged("Merge tutorial Swipe Cancelled"), 0u);
    UntilLogged("Merge tutorial Swipe Cancelled");
    EXPECT_EQ(CountLogged("Merge tutorial Swipe Cancelled"), 1u);
    EXPECT_TRUE(Shown(game::PointAnimations::SelectAnimation));
    // The restarted hint must start from the vehicle's new cell, not from where it was bought.
    EXPECT_EQ(Hint(game::PointAnimations::SelectAnimation).startPos, second.transform().position());
    EXPECT_FALSE(Shown(game::PointAnimations::SwipeAnimation));

    // The partner dropped onto the step's vehicle merges them: that completes it too.
    DragOnto(first, second);
    world.StepFrames(3);
    EXPECT_EQ(CountLogged("Merge tutorial completed"), 1u);
    // One line for each of the two trees.
    EXPECT_EQ(CountLogged("Tutorial end"), 2u);
    EXPECT_EQ(firstTreeEnded, 1);
    EXPECT_EQ(secondTreeEnded, 1);
    EXPECT_EQ(controller->_tutorialIndex, 2);
    EXPECT_EQ(wavesStarted, 1);
    // The stored number counts finished trees. With 2 of 2 done, the next run has nothing left to
    // show.
    EXPECT_EQ(world.Settings().GetInt("TutorialIndex", 0), 2);

    // Another start of this level does not start the tutorial again.
    game::LevelBehaviour::Started.Raise(Level());
    // Two is the count from one full run, since the buy step comes once in each tree. A restart
    // would make it three.
    EXPECT_EQ(CountLogged("Buy tutorial Started"), 2u);
    EXPECT_FALSE(InLevel<game::BuyTutorial>().enabled());
}

TEST_F(ShippedTutorial, AFinishedTutorialIsNotShownWhenTheLevelIsPlayedAgain) {
    // Has to be stored before Play, because progress is looked at when the level starts. 2 means
    // both trees are done.
    world.Settings().SetInt("TutorialIndex", 2);
    Play();
    Seconds(2.0f);
    EXPECT_EQ(CountLogged("Buy tutorial Started"), 0u);
    EXPECT_FALSE(Shown(game::PointAnimations::ClickAnimation));
    // The waves start with the level instead.
    Seconds(6.0f);
    // Eight seconds have passed by now, and a further wave may have begun, so the count is only a
    // lower bound.
    EXPECT_GE(wavesStarted, 1);
}

}  // namespace
