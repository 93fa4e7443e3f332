#include <string>

#include <glm/geometric.hpp>

#include "tests/game/tutorial/TutorialFixture.h"

namespace {

using tutorial_test::TutorialFixture;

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
    script->Press(ScreenOf(first)).Wait(2);
    world.StepFrames(script->framesLeft());
    EXPECT_TRUE(Logged("Move tutorial Selected"));
    EXPECT_FALSE(selectHint->enabled());
    EXPECT_TRUE(swipeHint->enabled());
    EXPECT_EQ(swipeHint->endPos, Cell(2, 2).transform().position());
}

TEST_F(MoveStep, ADropOntoAVehicleItCannotMergeWithCompletesTheStep) {
    game::Entity_Vehicle& first = Buy(1);
    game::Entity_Vehicle& other = Buy(2);
    StartLevel();
    game::GridBox* home = first.currentGridBox.Get();
    Drag(ScreenOf(first), ScreenOf(other));
    EXPECT_EQ(first.currentGridBox.Get(), home);
    EXPECT_TRUE(Logged("Move tutorial Moved"));
    EXPECT_TRUE(step->_dragCompleted);
    EXPECT_FALSE(step->enabled());
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_EQ(CountLogged("Tutorial end"), 1u);
}

TEST_F(MoveStep, AMergeOfTheVehicleStartsTheStepOverWithTheSameVehicle) {
    game::Entity_Vehicle& first = Buy(1);
    game::Entity_Vehicle& twin = Buy(1);
    StartLevel();
    Drag(ScreenOf(first), ScreenOf(twin));
    world.StepFrames(3);
    EXPECT_FALSE(Logged("Move tutorial Moved"));
    EXPECT_EQ(CountLogged("Move tutorial Started"), 2u);
    EXPECT_TRUE(step->enabled());
    EXPECT_EQ(step->_currentEntity.Get(), &first);
    EXPECT_FALSE(swipeHint->enabled());
}

class MergeStep : public TutorialFixture {
protected:
    MergeStep() {
        step = &AddStep<game::MergeTutorial>("Merge");
        step->_entityController = vehicles;
        AddTree(*step);
    }

    // As a previous step hands it over: enabled, then given the newest vehicle.
    void HandOver(game::Entity& vehicle) {
        StartLevel();
        step->Set(&vehicle);
    }

    game::MergeTutorial* step = nullptr;
};

TEST_F(MergeStep, ItsPartnerIsTheVehicleListedJustBefore) {
    game::Entity_Vehicle& partner = Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    EXPECT_EQ(step->Partner(), &partner);
    EXPECT_TRUE(Logged("Merge tutorial Started"));
    script->Press(ScreenOf(vehicle)).Wait(2);
    world.StepFrames(script->framesLeft());
    EXPECT_TRUE(Logged("Merge tutorial Selected"));
    EXPECT_EQ(swipeHint->endPos, partner.transform().position());
}

TEST_F(MergeStep, ADropOnAFreeCellIsCancelledOnePhysicsStepLaterAndTheHintReturns) {
    Buy();
    game::Entity_Vehicle& vehicle = Buy();
    HandOver(vehicle);
    Drag(ScreenOf(vehicle), ScreenOf(Cell(2, 2)));
    EXPECT_FALSE(Logged("Merge tutorial Swipe Cancelled"));
    for (int frame = 0; frame < 3 && !Logged("Merge tutorial Swipe Cancelled"); ++frame) world.Step();
    EXPECT_EQ(CountLogged("Merge tutorial Swipe Cancelled"), 1u);
    EXPECT_FALSE(swipeHint->enabled());
    EXPECT_TRUE(selectHint->enabled());
    EXPECT_EQ(selectHint->startPos, vehicle.transform().position());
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
    Drag(ScreenOf(partner), ScreenOf(vehicle));
    world.StepFrames(3);
    EXPECT_EQ(CountLogged("Merge tutorial completed"), 1u);
    EXPECT_FALSE(step->enabled());
    EXPECT_EQ(controller->_tutorialIndex, 1);
}

}  // namespace
