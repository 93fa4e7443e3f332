/*
 * Checks where interface elements end up on screen, in pixels, as the screen size, the canvas
 * scale settings or the elements themselves change. Each test builds elements below a canvas,
 * changes something through engine::Screen::SetSize or a setter, and reads positions back at once,
 * without stepping the world. The expected numbers come from one rule: an offset in canvas units
 * times canvas.scale(), measured from the anchor's place on the screen. The fixture's canvas
 * starts on a 1080 x 1920 screen, where the scale is 1 and units equal pixels.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/log/ScopedLogCapture.h"
#include "UITestWorld.h"

namespace {

using ui_test::ElementShape;

// The default tolerance is a hundredth of a pixel on each axis, enough for float rounding in
// scales such as 4/3.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// World corners are indexed from the bottom left: 0 is the bottom left and 2 the top right. The
// conversion to vec2 drops the depth.
glm::vec2 TopRight(const engine::UIElement& element) { return glm::vec2(element.GetWorldCorners()[2]); }
glm::vec2 BottomLeft(const engine::UIElement& element) { return glm::vec2(element.GetWorldCorners()[0]); }

class CanvasLayout : public ui_test::UIWorld {
protected:
    // 200 x 100, its top-right corner 20 units in from the right and 30 down from the top.
    static ElementShape TopRightCorner() {
        ElementShape shape;
        // With both anchors and the pivot at (1, 1), anchoredPosition is the offset between the
        // parent's top-right corner and the element's own, and sizeDelta is the plain size because
        // the anchors span nothing.
        shape.anchorMin = shape.anchorMax = shape.pivot = glm::vec2(1.0f);
        shape.anchoredPosition = {-20, -30};
        shape.sizeDelta = {200, 100};
        return shape;
    }
    static ElementShape Stretched() {
        ElementShape shape;
        // The anchors lie on opposite corners of the parent, so sizeDelta is added to the parent's
        // size; zero means exactly as large as the parent.
        shape.anchorMin = glm::vec2(0.0f);
        shape.anchorMax = glm::vec2(1.0f);
        shape.sizeDelta = glm::vec2(0.0f);
        return shape;
    }
};

TEST_F(CanvasLayout, WorldPositionsAreScreenPixelsOnTheReferenceScreen) {
    auto& element = MakeElement("Badge", TopRightCorner());
    EXPECT_FLOAT_EQ(canvas.scale(), 1.0f);
    // 1080 - 20 = 1060 and 1920 - 30 = 1890, with y counted upwards from the bottom of the screen.
    ExpectNear(TopRight(element), {1060, 1890});
    ExpectNear(glm::vec2(element.transform().position()), {1060, 1890});  // the pivot is the corner
}

TEST_F(CanvasLayout, AnElementAnchoredTopRightStaysTopRightWhenTheScreenChanges) {
    auto& element = MakeElement("Badge", TopRightCorner());
    struct Case {
        int width;
        int height;
        float match;
        float scale;
    };
    // The match blends the two ratios by powers, not linearly: 2160 / 1080 = 2 and 1920 / 1920 = 1
    // at match 0.5 give 2^0.5, about 1.414, where a linear blend would give 1.5. The two 1080 x
    // 2400 cases differ only in the match.
    const Case cases[] = {
        {1440, 2560, 0.0f, 1440.0f / 1080.0f},  // a bigger phone of the same shape
        {1080, 2400, 0.0f, 1.0f},               // a taller phone, matching the width
        {1080, 2400, 1.0f, 2400.0f / 1920.0f},  // the same, matching the height
        {2160, 1920, 0.5f, std::sqrt(2.0f)},    // half way between x2 and x1
        {720, 1280, 0.0f, 720.0f / 1080.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        canvas.matchWidthOrHeight(c.match);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas.scale(), c.scale, 1e-4f);
        const glm::vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
        // Offsets scale with the canvas: at 1440 x 2560 the scale is 4/3, so the corner lies 26.67
        // and 40 pixels in, at (1413.33, 2520).
        ExpectNear(TopRight(element), screen - glm::vec2(20, 30) * c.scale);
        ExpectNear(TopRight(element) - BottomLeft(element), glm::vec2(200, 100) * c.scale);
        // anchoredPosition is in canvas units, so a resize must leave it as it was.
        ExpectNear(element.anchoredPosition(), {-20, -30});
    }
}

TEST_F(CanvasLayout, ExpandFitsTheWholeReferenceLayoutOnScreensOfAnyShape) {
    canvas.screenMatchMode(engine::CanvasScreenMatchMode::Expand);
    canvas.matchWidthOrHeight(1.0f);  // not used by Expand
    auto& element = MakeElement("Badge", TopRightCorner());
    struct Case {
        int width;
        int height;
        float scale;
    };
    // Expand takes the smaller of the two ratios. For the tablet they are 1536 / 1080 = 1.42 and
    // 2048 / 1920 = 1.07, so the height decides and the canvas becomes 1440 x 1920 units.
    const Case cases[] = {
        {1080, 1920, 1.0f},              // the reference
        {360, 640, 360.0f / 1080.0f},    // a smaller phone of the same shape
        {1080, 2340, 1.0f},              // a taller phone: the width decides
        {1536, 2048, 2048.0f / 1920.0f}, // a tablet: the height decides
        {1920, 1080, 1080.0f / 1920.0f}, // a landscape window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas.scale(), c.scale, 1e-4f);
        // The canvas size is in units, and may exceed the reference on one axis but not fall below
        // it on either; the 0.01 allows for rounding.
        EXPECT_GE(canvas.size().x, 1080.0f - 0.01f);
        EXPECT_GE(canvas.size().y, 1920.0f - 0.01f);
        const glm::vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
        ExpectNear(TopRight(element), screen - glm::vec2(20, 30) * c.scale);
    }
    // Back to matching: the height decides on the taller phone.
    canvas.screenMatchMode(engine::CanvasScreenMatchMode::MatchWidthOrHeight);
    engine::Screen::SetSize(1080, 2340);
    // The match of 1 set at the start takes effect here, giving 1.21875; under Expand the same
    // screen had scale 1.
    EXPECT_NEAR(canvas.scale(), 2340.0f / 1920.0f, 1e-4f);
}

TEST_F(CanvasLayout, AStretchedElementCoversTheWholeScreenAtAnySize) {
    auto& backdrop = MakeElement("Backdrop", Stretched());
    // The scales differ (1, 1.15 and 1.78), but they must cancel out for an element that spans its
    // parent.
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1242, 2688), glm::ivec2(1920, 1080)}) {
        engine::Screen::SetSize(size.x, size.y);
        ExpectNear(BottomLeft(backdrop), {0, 0});
        ExpectNear(TopRight(backdrop), glm::vec2(size));
    }
}

TEST_F(CanvasLayout, ConstantPixelSizeIgnoresTheScreenSize) {
    canvas.scaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas.scaleFactor(2.0f);
    auto& element = MakeElement("Badge", TopRightCorner());
    engine::Screen::SetSize(1440, 2560);
    // Matching the width would give 4/3 here. The fixed factor 2 turns the offset (20, 30) into 40
    // and 60 pixels.
    EXPECT_FLOAT_EQ(canvas.scale(), 2.0f);
    ExpectNear(TopRight(element), {1440 - 40, 2560 - 60});
}

TEST_F(CanvasLayout, ACanvasBelowAMovedAndScaledObjectStillCoversTheScreen) {
    auto& level = world.scene().CreateObject("Level");
    level.transform().position({100, -50, 7});
    level.transform().localScale({3, 3, 3});
    // This is a second canvas, next to the fixture's. If it took on its parent's position and
    // scale, the corner would be moved and tripled and the depth would be 7.
    auto& levelCanvas = world.scene().CreateObject("LevelCanvas", &level.transform()).AddComponent<engine::Canvas>();
    auto& element = MakeElement("Badge", TopRightCorner(), &levelCanvas.transform());
    ExpectNear(TopRight(element), {1060, 1890});
    EXPECT_NEAR(element.transform().position().z, 0.0f, 1e-4f);
}

TEST_F(CanvasLayout, AnElementMovedByCodeKeepsItsOffsetFromItsAnchorsWhenTheScreenChanges) {
    auto& element = MakeElement("Badge", TopRightCorner());
    element.transform().position({900, 1800, 0});  // as a tween would move it
    // Writing the world position is turned back into an offset from the anchor: 900 - 1080 = -180
    // and 1800 - 1920 = -120. On the 2400 high screen the scale stays 1, so y becomes 2400 - 120 =
    // 2280.
    ExpectNear(element.anchoredPosition(), {-180, -120});
    engine::Screen::SetSize(1080, 2400);
    ExpectNear(glm::vec2(element.transform().position()), {900, 2280});
}

TEST_F(CanvasLayout, AnElementCanBePutAtAScreenPointAndReadBack) {
    auto& pointerImage = MakeElement("Hand", {});
    pointerImage.transform().position({321.5f, 654.25f, 12.0f});  // a camera's screen point, depth included
    ExpectNear(glm::vec2(pointerImage.transform().position()), {321.5f, 654.25f});
    // The default shape is anchored to the middle of the screen, (540, 960), which gives an offset
    // of (-218.5, -305.75).
    ExpectNear(pointerImage.anchoredPosition(), glm::vec2(321.5f, 654.25f) - glm::vec2(540, 960));
}

TEST_F(CanvasLayout, ResizingAPanelMovesTheElementsAnchoredToIt) {
    ElementShape panelShape;
    panelShape.sizeDelta = {400, 400};
    auto& panel = MakeElement("Panel", panelShape);
    auto& close = MakeElement("Close", TopRightCorner(), &panel.transform());
    // The panel is centred on (540, 960), so half its size leads to its top-right corner. Only the
    // panel is changed below; the button must follow without being touched.
    ExpectNear(TopRight(close), {540 + 200 - 20, 960 + 200 - 30});
    panel.sizeDelta({600, 800});
    ExpectNear(TopRight(close), {540 + 300 - 20, 960 + 400 - 30});
    panel.pivot({0, 0});  // the panel now grows from its anchor up and to the right
    ExpectNear(BottomLeft(panel), {540, 960});
    ExpectNear(TopRight(close), {540 + 600 - 20, 960 + 800 - 30});
}

TEST_F(CanvasLayout, ElementsOnAHiddenScreenAreLaidOutBeforeTheScreenIsShown) {
    // A level template: its win screen is hidden, and the end position of a counter lies on it.
    auto& levelTemplate = world.templates().CreateObject("Level");
    auto& templateCanvas = world.templates().CreateObject("Canvas", &levelTemplate.transform());
    templateCanvas.AddComponent<engine::Canvas>();
    auto& winScreen = world.templates().CreateObject("WinScreen", &templateCanvas.transform());
    SetFields(winScreen.AddComponent<engine::UIElement>(), Stretched());
    winScreen.SetActive(false);
    auto& target = world.templates().CreateObject("GemEndPos", &winScreen.transform());
    SetFields(target.AddComponent<engine::UIElement>(), TopRightCorner());

    // The resize comes after the template is built, so a copy that kept a layout from the 1920
    // high screen would give y = 1890 instead of 2370.
    engine::Screen::SetSize(1080, 2400);
    auto& level = world.scene().Instantiate(levelTemplate);
    auto* copy = level.transform().Find("Canvas/WinScreen/GemEndPos");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->sceneObject().activeInHierarchy());
    ExpectNear(glm::vec2(copy->position()), {1060, 2370});

    engine::Screen::SetSize(1440, 2560);  // while still hidden
    ExpectNear(glm::vec2(copy->position()), glm::vec2(1440, 2560) - glm::vec2(20, 30) * (4.0f / 3.0f));
}

TEST_F(CanvasLayout, AHiddenPartOfAPanelClonedOntoALiveCanvasIsLaidOutAtOnce) {
    auto& panelTemplate = world.templates().CreateObject("Popup");
    SetFields(panelTemplate.AddComponent<engine::UIElement>(), Stretched());
    auto& hidden = world.templates().CreateObject("Hint", &panelTemplate.transform());
    SetFields(hidden.AddComponent<engine::UIElement>(), TopRightCorner());
    hidden.SetActive(false);

    engine::Screen::SetSize(1440, 2560);
    // The template has no canvas of its own; its copy gets one only through the parent passed
    // here. The hidden child is still expected at its scaled place, with no activation in between.
    auto& popup = world.scene().Instantiate(panelTemplate, &canvas.transform());
    const engine::Transform* copy = popup.transform().Find("Hint");
    ASSERT_NE(copy, nullptr);
    ExpectNear(glm::vec2(copy->position()), glm::vec2(1440, 2560) - glm::vec2(20, 30) * (4.0f / 3.0f));
}

TEST_F(CanvasLayout, ACopyOfAMovedElementStartsWhereTheOriginalIs) {
    auto& element = MakeElement("Coin", {});
    element.transform().position({100, 200, 0});
    auto& copy = world.scene().Instantiate(element, &canvas.transform());
    // The copy must take over the moved position, not the centre that the default shape gives.
    ExpectNear(glm::vec2(copy.transform().position()), {100, 200});
    ExpectNear(copy.size(), {100, 100});
}

TEST_F(CanvasLayout, ABadReferenceResolutionIsReportedOnceAndScale1IsUsed) {
    engine::ScopedLogCapture log;
    // A zero width cannot be divided by. The capture is opened first so that it sees the error,
    // and the scale is read before and after a resize to show that the message is not repeated.
    canvas.referenceResolution({0, 1920});
    EXPECT_FLOAT_EQ(canvas.scale(), 1.0f);
    engine::Screen::SetSize(1440, 2560);
    EXPECT_FLOAT_EQ(canvas.scale(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
}

TEST_F(CanvasLayout, ATinyScreenIsTakenAsOnePixelAndNothingBecomesInfinite) {
    auto& element = MakeElement("Badge", TopRightCorner());
    // The size is raised to one pixel, so the scale becomes a tiny but finite 1/1080 instead of 0.
    engine::Screen::SetSize(0, 0);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_TRUE(std::isfinite(canvas.scale()));
    EXPECT_TRUE(std::isfinite(element.transform().position().x));
}

}  // namespace
