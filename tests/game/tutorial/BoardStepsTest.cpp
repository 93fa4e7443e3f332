/*
 * Plays the move and merge tutorial steps on a board with a scripted pointer. A test buys its
 * vehicles, starts the level, then presses or drags, and reads the outcome from the log, the hints
 * and the step's current entity. Vehicles bought before the start are the ones the step can pick
 * from at once. Where a step has to notice a change by itself, such as a merge or a vehicle
 * leaving play, the test runs a few frames before checking.
 */
#include <string>

#include <glm/geometric.hpp>

#include "tests/game/tutorial/TutorialFixture.h"

namespace {

using tutorial_test::TutorialFixture;

// A tutorial with a single move step whose target is cell (2, 2), so completing that step also
// ends the tutorial.
class MoveStep : public TutorialFixture {
protected:
    MoveStep() {
        step = &AddStep<game::MoveTutorial>("Move");
        step->_vehicleController = vehicles;
        step->_targetGridBox = &Cell(2, 2);
        AddTree(*step);
    }

    game::MoveTutorial* step = nullptr;
};

TEST_F(MoveStep, PointsAtTheFirstVehicleAndShowsTheDragOnPress) {
    game::Entity_Vehicle& first = Buy();
    StartLevel();
    EXPECT_TRUE(Logged("Move tutorial Started"));
    EXPECT_EQ(step->_currentEntity.Get(), &first);
    EXPECT_TRUE(selectHint->enabled());
    EXPECT_EQ(selectHint->startPos, first.transform().position());
    // No release is scripted, so the pointer is still down when the script runs out and the swipe
    // hint can be seen in place of the select hint.
    script->Press(ScreenOf(first)).Wait(2);
    world.StepFrames(script->framesLeft());
    EXPECT_TRUE(Logged("Move tutorial Selected"));
    EXPECT_FALSE(selectHint->enabled());
    EXPECT_TRUE(swipeHint->enabled());
    EXPECT_EQ(swipeHint->endPos, Cell(2, 2).transform().position());
}

// Vehicles of types 1 and 2 do not merge, so the dragged one goes back to its cell. The step
// counts the finished drag, not a change of cell.
TEST_F(MoveStep, ADropOntoAVehicleItCannotMergeWithCompletesTheStep) {
    game::Entity_Vehicle& first = Buy(1);
    game::Entity_Vehicle& other = Buy(2);
    StartLevel();
    // Remembered before the drag, to compare with the cell the vehicle ends up in.
    game::GridBox* home = first.currentGridBox.Get();
    Drag(ScreenOf(first), ScreenOf(other));
    EXPECT_EQ(first.currentGridBox.Get(), home);
    EXPECT_TRUE(Logged("Move tutorial Moved"));
    EXPECT_TRUE(step->_dragCompleted);
    EXPECT_FALSE(step->enabled());
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_EQ(CountLogged("Tutorial end"), 1u);
}

// The merge takes the step's vehicle out of play; the step is handed on to the vehicle the merge
// made, and moving that one completes it.
TEST_F(MoveStep, AMergeOfTheVehicleHandsTheStepToTheProduct) {
    game::Entity_Vehicle& first = Buy(1);
    game::Entity_Vehicle& twin = Buy(1);
    StartLevel();
    Drag(ScreenOf(first), ScreenOf(twin));
    // These frames give the step time to take up the merge's product before its state is checked.
    world.StepFrames(3);
    // A merge alone is not the move the step asks for.
    EXPECT_FALSE(Logged("Move tutorial Moved"));
    EXPECT_TRUE(step->enabled());
    game::Entity* product = step->_currentEntity.Get();
    ASSERT_NE(product, nullptr);
    EXPECT_NE(product, &first);
    // Two vehicles of type 1 give one of type 2.
    EXPECT_EQ(product->type, game::EntityType::Vehicle_2);
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_TRUE(selectHint->enabled());
    EXPECT_EQ(selectHint->startPos, product->transform().position());
    Drag(ScreenOf(*product), ScreenOf(Cell(2, 2)));
    EXPECT_TRUE(Logged("Move tutorial Moved"));
    EXPECT_FALSE(step->enabled());
}

// A vehicle can leave play before the player moves it (sent down a lane while the step was not
// yet watching, or back in its pool); the step must not wait on it for ever.
TEST_F(MoveStep, AVehicleThatLeavesPlayHandsTheStepToTheFirstOneThatCanBePickedUp) {
    game::Entity_Vehicle& first = Buy(1);
    // A different type from the first, so the hand-over cannot depend on the types being equal.
    game::Entity_Vehicle& second = Buy(2);
    StartLevel();
    ASSERT_EQ(step->_currentEntity.Get(), &first);
    first.DestroyEntity();
    world.StepFrames(2);
    EXPECT_EQ(step->_currentEntity.Get(), &second);
    EXPECT_TRUE(selectHint->enabled());
    EXPECT_EQ(selectHint->startPos, second.transform().position());
    Drag(ScreenOf(second), ScreenOf(Cell(2, 2)));
    EXPECT_TRUE(Logged("Move tutorial Moved"));
    EXPECT_FALSE(step->enabled());
}

TEST_F(MoveStep, WithNoVehicleLeftTheHintHidesUntilOneIsBought) {
    game::Entity_Vehicle& only = Buy(1);
    StartLevel();
    only.DestroyEntity();
    world.StepFrames(2);
    // Without a vehicle the step holds no entity and hides its hint, but stays enabled so that it
    // can take up the next purchase.
    EXPECT_EQ(step->_currentEntity.Get(), nullptr);
    EXPECT_FALSE(selectHint->enabled());
    EXPECT_TRUE(step->enabled());
    game::Entity_Vehicle& bought = Buy(1);
    // One frame is enough for the step to find the new vehicle.
    world.Step();
    EXPECT_EQ(step->_currentEntity.Get(), &bought);
    EXPECT_TRUE(selectHint->enabled());
    Drag(ScreenOf(bought), ScreenOf(Cell(2, 2)));
    EXPECT_TRUE(Logged("Move tutorial Moved"));
}

// A tutorial with a single merge step. Unlike the move step's tests, these tell the step which
// vehicle to use, through HandOver.
class MergeStep : public TutorialFixture {
protected:
    MergeStep() {
        step = &AddStep<game::MergeTutorial>("Merge");
        step->_entityController = vehicles;
        AddTree(*step);
    }

    // As a previous step hands it over: enabled, then given the newest vehicle.
    void HandOver(game::Entity& vehicle) {
        // The purchases come before this call, because the step looks for the partner among the
        // vehicles listed ahead of the one it is given.
        StartLevel();
        step->Set(&vehicle);
    }

    game::MergeTutorial* step = nullptr;
};

TEST_F(MergeStep, ItsPartnerIsTheVehicleListedJustBefore) {
    game::Entity_Vehicle& partner = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    // With two vehicles bought, the second is handed over and the first is its partner.
    EXPECT_EQ(step->Partner(), &partner);
    EXPECT_TRUE(Logged("Merge tutorial Started"));
    script->Press(ScreenOf(vehicle)).Wait(2);
    world.StepFrames(script->framesLeft());
    EXPECT_TRUE(Logged("Merge tutorial Selected"));
    EXPECT_EQ(swipeHint->endPos, partner.transform().position());
}

// The list is earlier, gone, vehicle. Once gone leaves play the search reaches earlier, and once
// that leaves too there is no partner, which gives null.
TEST_F(MergeStep, APartnerThatLeftPlayIsPassedOverForTheOneListedBeforeIt) {
    game::Entity_Vehicle& earlier = Buy();
    game::Entity_Vehicle& gone = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    gone.DestroyEntity();
    world.Step();
    EXPECT_EQ(step->Partner(), &earlier);
    earlier.DestroyEntity();
    world.Step();
    EXPECT_EQ(step->Partner(), nullptr);
}

TEST_F(MergeStep, ADropOnAFreeCellIsCancelledOnePhysicsStepLaterAndTheHintReturns) {
    // Gives the step a partner, so that a merge is possible and the drop on a free cell is a real
    // miss.
    Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    Drag(ScreenOf(vehicle), ScreenOf(Cell(2, 2)));
    EXPECT_FALSE(Logged("Merge tutorial Swipe Cancelled"));
    // The cancellation waits for a physics step, which need not fall in the very next frame. The
    // loop therefore allows up to three frames and stops at the message.
    for (int frame = 0; frame < 3 && !Logged("Merge tutorial Swipe Cancelled"); ++frame) world.Step();
    EXPECT_EQ(CountLogged("Merge tutorial Swipe Cancelled"), 1u);
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_TRUE(selectHint->enabled());
    EXPECT_EQ(selectHint->startPos, vehicle.transform().position());
    // Logged once at the hand-over and once more when the step starts over after the cancelled
    // swipe.
    EXPECT_EQ(CountLogged("Merge tutorial Started"), 2u);
    EXPECT_TRUE(step->enabled());
}

TEST_F(MergeStep, DraggingOntoThePartnerCompletesWithTheProduct) {
    game::Entity_Vehicle& partner = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    Drag(ScreenOf(vehicle), ScreenOf(partner));
    world.StepFrames(3);
    EXPECT_EQ(CountLogged("Merge tutorial completed"), 1u);
    // A merge must not also be taken for a missed drop when the delayed check comes round.
    EXPECT_FALSE(Logged("Merge tutorial Swipe Cancelled"));
    EXPECT_FALSE(step->enabled());
    EXPECT_FALSE(selectHint->enabled());
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_EQ(CountLogged("Tutorial end"), 1u);
}

TEST_F(MergeStep, APartnerDroppedOntoTheVehicleCompletesTheStepToo) {
    game::Entity_Vehicle& partner = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    // The drag runs the other way: the partner is picked up and the step's own vehicle receives
    // it.
    Drag(ScreenOf(partner), ScreenOf(vehicle));
    world.StepFrames(3);
    EXPECT_EQ(CountLogged("Merge tutorial completed"), 1u);
    EXPECT_FALSE(step->enabled());
    // The index has moved from the finished step 0 to 1.
    EXPECT_EQ(controller->_tutorialIndex, 1);
}

TEST_F(MergeStep, AVehicleThatLeavesPlayHandsTheStepToTheNewestOneWithAPartner) {
    game::Entity_Vehicle& partner = Buy();
    game::Entity_Vehicle& next = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    vehicle.DestroyEntity();
    world.StepFrames(2);
    // Of the two vehicles left, next is the newer and has partner listed before it, whereas
    // partner has nothing ahead of it.
    EXPECT_EQ(step->_currentEntity.Get(), &next);
    EXPECT_EQ(step->Partner(), &partner);
    EXPECT_EQ(selectHint->startPos, next.transform().position());
    Drag(ScreenOf(next), ScreenOf(partner));
    world.StepFrames(3);
    EXPECT_EQ(CountLogged("Merge tutorial completed"), 1u);
    EXPECT_FALSE(step->enabled());
}

}  // namespace
