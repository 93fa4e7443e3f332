/*
 * Checks how pointer input becomes button clicks, by queuing presses, moves and releases at screen
 * points, stepping the world and counting listener calls. The fixture adds click counters to a
 * shared test world that makes buttons and taps. The tests follow a press on its way: which button
 * lies under the point, whether it may be clicked at that moment, and in what order its listeners
 * run. Others ask whether the pointer is over the interface, which game code needs so as not to
 * act on the same press. Where a test loops over cases, it hides the buttons of one case before
 * the next, because they share the same screen point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Input.h"
#include "engine/ui/Image.h"
#include "UITestWorld.h"

namespace {

// A data-callable listener, as the level screens bind their buttons in data.
class ClickRecorder : public engine::Behaviour {
public:
    // Must be set before Record is called, since Record writes through it without a check.
    std::vector<std::string>* log = nullptr;
    engine::Button* passed = nullptr;
    void Record() { log->push_back("bound"); }
    void Pressed(engine::Button* button) { passed = button; }
};
ENGINE_REGISTER_TYPE(ClickRecorder);
// The lambda runs during static initialisation, so the methods are registered before a test looks
// them up. The names must match the strings in the bound listeners; the constant exists just to
// make the calls happen.
[[maybe_unused]] const bool recorderMethods = [] {
    engine::RegisterMethod<ClickRecorder>("Record", &ClickRecorder::Record);
    engine::RegisterMethod<ClickRecorder>("Pressed", &ClickRecorder::Pressed);
    return true;
}();

class ButtonClicks : public ui_test::UIWorld {
protected:
    // Adds a counting listener and returns its index for Count. The index stays right when more
    // counters are added, as none are taken out.
    int Clicks(engine::Button& button) {
        // The listener and the fixture share the number, so it stays valid whichever of the two is
        // destroyed first.
        auto counter = std::make_shared<int>(0);
        button.onClick.Add([counter] { ++*counter; });
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }
    int Count(int id) const { return *counters[static_cast<std::size_t>(id)]; }

    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(ButtonClicks, ATapClicksOnlyWhileTheButtonIsInteractable) {
    auto& button = MakeButton("Play", {540, 300});
    const int clicks = Clicks(button);
    Tap({540, 300});
    EXPECT_EQ(Count(clicks), 1);
    button.interactable(false);
    Tap({540, 300});
    EXPECT_EQ(Count(clicks), 1);
    button.interactable(true);
    // The button is 200 x 100 around (540, 300), so it reaches from 440 to 640 and from 250 to
    // 350.
    Tap({620, 340});  // near the corner, still inside
    EXPECT_EQ(Count(clicks), 2);
}

TEST_F(ButtonClicks, PressAndReleaseMustBothLandOnTheButton) {
    auto& button = MakeButton("Buy", {540, 300});
    const int clicks = Clicks(button);
    struct Case {
        const char* what;
        glm::vec2 press;
        glm::vec2 release;
        int expected;
    };
    const Case cases[] = {
        {"press inside, release outside", {540, 300}, {540, 600}, 0},
        {"press outside, release inside", {540, 600}, {540, 300}, 0},
        {"press inside, slide, release inside", {460, 280}, {630, 330}, 1},
    };
    // The counter runs on through all cases, so the expected number has to add up as well. A stray
    // click in one case would also fail those after it.
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Press, move and release each get a frame of their own, so the button has to remember the
        // press across frames.
        pointer.QueuePress(c.press);
        world.Step();
        pointer.QueueMove((c.press + c.release) * 0.5f);
        world.Step();
        pointer.QueueRelease(c.release);
        world.Step();
        total += c.expected;
        EXPECT_EQ(Count(clicks), total);
    }
}

TEST_F(ButtonClicks, AButtonMadeNotInteractableDuringThePressIsNotClicked) {
    auto& button = MakeButton("Next", {540, 300});
    const int clicks = Clicks(button);
    pointer.QueuePress({540, 300});
    world.Step();
    // Switched between press and release: the state at the press is not enough, it must also hold
    // when the click would be given.
    button.interactable(false);
    pointer.QueueRelease({540, 300});
    world.Step();
    EXPECT_EQ(Count(clicks), 0);
}

TEST_F(ButtonClicks, TheTopmostButtonWins) {
    auto& lower = MakeButton("Lower", {540, 300});
    auto& upper = MakeButton("Upper", {560, 300});  // a later sibling lies on top
    const int lowerClicks = Clicks(lower);
    const int upperClicks = Clicks(upper);
    // The buttons reach from 440 to 640 and from 460 to 660, so 550 lies on both and 445 on the
    // lower one alone.
    Tap({550, 300});
    EXPECT_EQ(Count(upperClicks), 1);
    EXPECT_EQ(Count(lowerClicks), 0);
    Tap({445, 300});  // only the lower one is there
    EXPECT_EQ(Count(lowerClicks), 1);
}

TEST_F(ButtonClicks, AChildLiesOnTopOfItsParentAndAHigherCanvasOnTopOfALowerOne) {
    auto& parent = MakeButton("Panel", {540, 960}, {800, 800});
    auto& child = MakeButton("Close", {400, 400}, {100, 100}, &parent.transform());
    const int parentClicks = Clicks(parent);
    const int childClicks = Clicks(child);
    // Read from the transform instead of worked out, as the child's position is given relative to
    // its parent.
    const glm::vec2 childCentre(child.transform().position());
    Tap(childCentre);
    EXPECT_EQ(Count(childClicks), 1);
    EXPECT_EQ(Count(parentClicks), 0);

    auto& popupCanvas = world.scene().CreateObject("Popup").AddComponent<engine::Canvas>();
    popupCanvas.sortingOrder(5);
    auto& popup = MakeButton("Ok", childCentre, {100, 100}, &popupCanvas.transform());
    const int popupClicks = Clicks(popup);
    // Raises the first canvas as well, but 1 is still below 5, so the popup stays on top. The
    // child's count stays at the 1 from the earlier tap.
    canvas.sortingOrder(1);
    Tap(childCentre);
    EXPECT_EQ(Count(popupClicks), 1);
    EXPECT_EQ(Count(childClicks), 1);
}

TEST_F(ButtonClicks, ANonInteractableButtonOnTopCoversTheOneBelowButADisabledOneDoesNot) {
    auto& lower = MakeButton("Lower", {540, 300});
    auto& upper = MakeButton("Upper", {540, 300});
    const int lowerClicks = Clicks(lower);
    const int upperClicks = Clicks(upper);
    upper.interactable(false);
    Tap({540, 300});
    EXPECT_EQ(Count(lowerClicks), 0);
    EXPECT_EQ(Count(upperClicks), 0);
    // The covering button takes the pointer without giving a click, so the game below must not act
    // on the press either.
    EXPECT_TRUE(engine::UIInput::IsPointerOverUI());

    upper.enabled(false);
    Tap({540, 300});
    EXPECT_EQ(Count(lowerClicks), 1);

    // Hidden before its component is enabled again, so that it is never ready for presses in
    // between. This leaves an enabled button on an inactive object, which must not cover anything.
    upper.sceneObject().SetActive(false);
    upper.enabled(true);
    Tap({540, 300});
    EXPECT_EQ(Count(lowerClicks), 2);
}

TEST_F(ButtonClicks, ListenersRunInOrderCodeFirstThenBoundInData) {
    auto& button = MakeButton("Play", {540, 300});
    std::vector<std::string> order;
    auto& recorder = world.scene().CreateObject("Screens").AddComponent<ClickRecorder>();
    recorder.log = &order;
    // The bound listeners are put in before the code ones on purpose of the check: the order below
    // must come from their kind, not from the time they were added.
    button.onClick.BoundListeners().push_back({engine::Ref<engine::Object>(&recorder), "Record", {}});
    button.onClick.BoundListeners().push_back(
        {engine::Ref<engine::Object>(&recorder), "Pressed", engine::BoundArgument{engine::RefBase(&button)}});
    button.onClick.Add([&order] { order.push_back("first"); });
    button.onClick.Add([&order] { order.push_back("second"); });
    Tap({540, 300});
    // Pressed writes nothing to this list, so three entries are right for four listeners; its own
    // call is seen from the stored button.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "bound"}));
    EXPECT_EQ(recorder.passed, &button);  // the button passes itself, as the level screens expect
}

TEST_F(ButtonClicks, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    auto& button = MakeButton("Play", {540, 300});
    button.onClick.Add([] { throw std::runtime_error("listener failed"); });
    engine::ScopedLogCapture log;
    Tap({540, 300});
    EXPECT_TRUE(log.Contains(engine::LogKind::Exception, "listener failed"));
    // One more frame after the exception, to show that the input is still able to go on.
    world.Step();
}

TEST_F(ButtonClicks, APulsingButtonIsHitWhereItIsDrawn) {
    auto& button = MakeButton("Buy", {540, 300});  // 200 x 100
    const int clicks = Clicks(button);
    button.transform().localScale({1.5f, 1.5f, 1.0f});
    // Scaled by 1.5, the half width grows from 100 to 150, so a point 140 from the centre is
    // inside.
    Tap({540 + 140, 300});  // outside the unscaled rectangle, inside the scaled one
    EXPECT_EQ(Count(clicks), 1);
    button.transform().localScale({0.0f, 0.0f, 1.0f});
    // At scale 0 the button has no area, so even its centre is not hit and the count stays at 1.
    Tap({540, 300});
    EXPECT_EQ(Count(clicks), 1);
}

TEST_F(ButtonClicks, TheBoardCanAskWhetherThePointerIsOverAButton) {
    MakeButton("Buy", {540, 300});
    MakeElement("Backdrop", {});  // elements without buttons take no presses
    // A move without a press: the question must be answered for a hovering pointer too.
    pointer.QueueMove({540, 300});
    world.Step();
    EXPECT_TRUE(engine::UIInput::IsPointerOverUI());
    pointer.QueueMove({540, 960});
    world.Step();
    EXPECT_FALSE(engine::UIInput::IsPointerOverUI());
}

// Buttons are known to the interface input by being enabled: every way a button comes into play
// makes it pressable, and the press lands on it from the first frame it shows.
TEST_F(ButtonClicks, AButtonIsPressedHoweverItComesIntoPlay) {
    struct Case {
        const char* how;
        std::function<engine::Button&()> bring;
    };
    // Each entry leaves one button ready at (540, 300) and returns it. The first and last also tap
    // while it is out of play, so the input has already handled a frame without it.
    const std::vector<Case> cases{
        {"its screen is shown again",
         [this]() -> engine::Button& {
             // Stretched over its whole parent, so a position on this screen is the same point as
             // on the canvas.
             ui_test::ElementShape fullScreen;
             fullScreen.anchorMin = glm::vec2(0.0f);
             fullScreen.anchorMax = glm::vec2(1.0f);
             fullScreen.sizeDelta = glm::vec2(0.0f);
             auto& screen = MakeElement("Screen", fullScreen);
             auto& button = MakeButton("Next", {540, 300}, {200, 100}, &screen.transform());
             screen.sceneObject().SetActive(false);
             Tap({540, 300});
             screen.sceneObject().SetActive(true);
             return button;
         }},
        {"a copy of a button",
         [this]() -> engine::Button& {
             auto& original = MakeButton("Template", {540, 300});
             // The original lies at the same place as its copy and would compete for the tap. The
             // copy is then switched on by itself.
             original.sceneObject().SetActive(false);
             auto& copy = world.scene().Instantiate(original, &canvas.transform());
             copy.sceneObject().SetActive(true);
             return copy;
         }},
        {"its component is enabled later",
         [this]() -> engine::Button& {
             auto& button = MakeButton("Retry", {540, 300});
             button.enabled(false);
             Tap({540, 300});
             button.enabled(true);
             return button;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        engine::Button& button = test.bring();
        // Added after the button was brought into play, so the taps made on the way there are not
        // counted.
        const int clicks = Clicks(button);
        Tap({540, 300});
        EXPECT_EQ(Count(clicks), 1);
        EXPECT_EQ(ui.ButtonAt({540, 300}), &button);
        button.sceneObject().SetActive(false);  // out of the way of the next case
        // Asked without a step in between: a hidden button must be out of the search at once, not
        // from the next frame on.
        EXPECT_EQ(ui.ButtonAt({540, 300}), nullptr);
    }
}

// A press finds a button only through a layer: a button under no canvas, or whose nearest canvas
// is switched off, is not pressed even when it is the only one under the point.
TEST_F(ButtonClicks, OnlyAButtonOnALayerIsFoundEvenWhenItIsTheOnlyOneThere) {
    struct Case {
        const char* where;
        bool canvasEnabled;  // of the canvas the button's parent carries (if any)
        bool parentHasCanvas;
        bool parentUnderCanvas;
        bool found;
    };
    // The second row has an enabled canvas further up, which must not help: the nearest one
    // decides. In the last row the first flag has no effect, as there is no canvas to set.
    const Case cases[] = {
        {"under a nested canvas", true, true, true, true},
        {"under a switched-off nested canvas", false, true, true, false},
        {"under a root canvas of its own", true, true, false, true},
        {"under no canvas at all", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto& parent = world.scene().CreateObject("Holder", c.parentUnderCanvas ? &canvas.transform() : nullptr);
        if (c.parentHasCanvas) parent.AddComponent<engine::Canvas>().enabled(c.canvasEnabled);
        auto& button = MakeButton("Lone", {540, 300}, {200, 100}, &parent.transform());
        const int clicks = Clicks(button);
        // Makes sure that the point lies within the rectangle. A button that is not found then
        // fails for want of a layer, not because the tap missed.
        ASSERT_TRUE(button.CoversScreenPoint({540, 300}));
        Tap({540, 300});
        EXPECT_EQ(Count(clicks), c.found ? 1 : 0);
        EXPECT_EQ(ui.ButtonAt({540, 300}), c.found ? &button : nullptr);
        parent.SetActive(false);  // out of the way of the next case
    }
}

// Board input in the same frame as a click that hid its button.
class BoardProbe : public engine::Behaviour {
public:
    bool sawPress = false;
    bool pressWasOnUI = false;
    void OnUpdate() override {
        // Answers are stored only in a frame with a press, so later frames cannot overwrite what
        // was seen at that moment.
        if (!engine::Input::GetMouseButtonDown(0)) return;
        sawPress = true;
        pressWasOnUI = engine::UIInput::IsPointerOverUI();
    }
};

TEST_F(ButtonClicks, APressThatClickedAButtonThatHidItselfStillCountsAsOnTheInterface) {
    auto& play = MakeButton("Play", {540, 300});
    play.onClick.Add([&play] { play.sceneObject().SetActive(false); });
    auto& board = world.scene().CreateObject("Board").AddComponent<BoardProbe>();
    world.Step();
    Tap({540, 300});
    EXPECT_FALSE(play.sceneObject().activeSelf());
    EXPECT_TRUE(board.sawPress);
    // The button is inactive by the end of the tap, so the answer must come from where the press
    // landed, not from a new search among the buttons still shown.
    EXPECT_TRUE(board.pressWasOnUI);
    world.Step();
    // The pointer has not moved, but the remembered answer holds no longer than its frame;
    // otherwise the board would stay blocked.
    EXPECT_FALSE(engine::UIInput::IsPointerOverUI());  // the button has gone
}

TEST_F(ButtonClicks, AButtonWithoutARectangleIsReportedOnceAndNeverPressed) {
    auto& object = world.scene().CreateObject("Bare", &canvas.transform());
    // Put on a plain object, without the rectangle a press would be tested against.
    auto& bare = object.AddComponent<engine::Button>();
    const int clicks = Clicks(bare);
    // Opened after the button was added, so the one error counted is logged during the taps. The
    // second tap must not report it again.
    engine::ScopedLogCapture log;
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(Count(clicks), 0);
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
}

}  // namespace
