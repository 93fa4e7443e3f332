/*
 * Plays the same taps and drags with a screen button lying over the vehicle, over a lane point or
 * out of the way, and checks whether the button or the board answers. The fixture builds one
 * canvas with one button that counts its clicks; a test buys a vehicle, places the button, then
 * runs the scripted gesture. The outcome is read from the click count, the cell the vehicle stands
 * on and its tag, which is "Vehicle" after a lane drop and "Untagged" while it stays on the board.
 */
#include <gtest/gtest.h>

#include "VehicleBoardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIInput.h"

namespace board_test {
namespace {

// A screen button drawn over the board or a lane, as the purchase buttons sit over the bottom of
// the board: a press on it belongs to the interface, never to what lies below.
class ButtonsOverBoard : public VehicleBoardFixture {
protected:
    ButtonsOverBoard() {
        engine::UIInput::Of(world);
        auto& canvasObject = world.scene().CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>().scaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        auto& buttonObject = world.scene().CreateObject("Button", &canvasObject.transform());
        buttonObject.AddComponent<engine::UIElement>().sizeDelta({120.0f, 120.0f});
        button = &buttonObject.AddComponent<engine::Button>();
        button->onClick.Add([this] { ++clicks; });
        world.Step();
    }

    // The screen point becomes the button's position unchanged, which relies on the constant pixel
    // size of the canvas.
    void PlaceButtonAt(glm::vec2 screenPoint) { button->transform().position({screenPoint, 0.0f}); }

    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonsOverBoard, ATapOnAButtonOverAVehicleClicksTheButtonOnly) {
    game::Entity_Vehicle& vehicle = Buy();
    PlaceButtonAt(ScreenOf(vehicle));
    int selected = 0;
    vehicle.OnEntitySelected.Add([&] { ++selected; });
    script->Tap(ScreenOf(vehicle));
    RunScript();
    world.Step();
    EXPECT_EQ(clicks, 1);
    // Counted on the vehicle's own event, so a tap that reached both the button and the vehicle
    // would fail here even though the click count is right.
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(vehicle.inputController->Dragging());
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
}

TEST_F(ButtonsOverBoard, ADragThatStartsOnAButtonLeavesTheVehicleOnItsCell) {
    game::Entity_Vehicle& vehicle = Buy();
    PlaceButtonAt(ScreenOf(vehicle));
    const glm::vec3 before = vehicle.transform().position();
    Drag(ScreenOf(vehicle), LanePoint(0));
    EXPECT_EQ(clicks, 0);  // released elsewhere: no click either
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    // An exact comparison: a vehicle picked up and put back slightly off would fail although its
    // cell is right.
    EXPECT_EQ(vehicle.transform().position(), before);
}

TEST_F(ButtonsOverBoard, AReleaseOverAButtonOverALaneIsNoLaneDrop) {
    game::Entity_Vehicle& vehicle = Buy();
    PlaceButtonAt(LanePoint(0));
    // The press lands on the vehicle, so the drag begins as usual; the button covers just the
    // release point.
    Drag(ScreenOf(vehicle), LanePoint(0));
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    EXPECT_FALSE(vehicle._lineMovement->enabled());
    EXPECT_EQ(clicks, 0);  // the press was not on the button
}

TEST_F(ButtonsOverBoard, WithTheButtonElsewhereTheSameGesturesReachTheBoard) {
    game::Entity_Vehicle& vehicle = Buy();
    PlaceButtonAt({5.0f, 5.0f});
    Drag(ScreenOf(vehicle), LanePoint(0));
    EXPECT_EQ(vehicle.sceneObject().tag(), "Vehicle");
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace board_test
