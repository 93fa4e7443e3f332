/*
 * Draws small scenes and interfaces in a real window, reads the frame back as a picture and checks
 * single pixels or the renderer's counters. The fixtures add to the shared window world a camera,
 * a canvas or a whole level; a test places its objects, calls Frame and samples the result. Screen
 * points have their origin at the bottom left with y going up, in the pictures as in the pointer
 * input. The input tests send SDL events through the queue, or hand them straight to the input
 * handler, and then look at clicks, the clock or the quit request.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeOf.h"
#include "engine/path/Path.h"
#include "engine/path/RoadExtruder.h"
#include "engine/scene/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WorldText.h"
#include "WindowTestWorld.h"

namespace {

using window_test::Pixel;
using window_test::Shape;
using window_test::WindowWorld;

constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};

// Asks for a clear lead of red instead of an exact colour, so shading does not matter: (200, 60,
// 60) passes, (200, 150, 60) fails because 200 is not above 150 + 60.
bool Reddish(Pixel pixel) { return pixel.r > 80 && pixel.r > pixel.g + 60 && pixel.r > pixel.b + 60; }

class SceneDrawing : public WindowWorld {};

TEST_F(SceneDrawing, ARedBoxInFrontOfTheCameraIsRedAtItsProjectedCentreAndTheCornersShowTheBackground) {
    engine::Camera& camera = MakeCamera();
    MakeBox({0.6f, -0.4f, 6.0f}, Red);
    const render::PngImage picture = Frame();
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);

    // The expected spot comes from the camera's own projection, so the test compares what is drawn
    // with what the camera reports.
    const glm::vec3 centre = camera.WorldToScreenPoint({0.6f, -0.4f, 6.0f});
    EXPECT_GT(centre.x, Width / 2.0f);  // right of the middle, below it: the projection is the camera's
    EXPECT_LT(centre.y, Height / 2.0f);
    EXPECT_TRUE(Reddish(At(picture, centre))) << At(picture, centre).r << "," << At(picture, centre).g;
    for (const glm::vec2 corner : {glm::vec2{1, 1}, glm::vec2{Width - 2, Height - 2}}) {
        EXPECT_TRUE(Near(At(picture, corner), Background));
    }
}

TEST_F(SceneDrawing, ABoxBehindTheCameraIsNotDrawn) {
    MakeCamera();
    MakeBox({0.0f, 0.0f, -6.0f}, Red);
    const render::PngImage picture = Frame();
    EXPECT_TRUE(Near(At(picture, {Width / 2.0f, Height / 2.0f}), Background));
}

TEST_F(SceneDrawing, ThousandsOfObjectsCostOneDrawCallPerShape) {
    MakeCamera({0, 0, -30});
    for (int i = 0; i < 2000; ++i) {
        // Lays the boxes out 50 to a row in 40 rows: x runs from -25 to 24 and y from -20 to 19.
        // At a scale of 0.4 neighbours one unit apart do not touch.
        auto& box = MakeBox({static_cast<float>(i % 50) - 25.0f, static_cast<float>(i / 50) - 20.0f, 10.0f}, Red,
                            glm::vec3(0.4f));
        // Every odd box becomes a sphere, giving 1000 of each shape, so 2000 instances should need
        // just two draw calls.
        if (i % 2 == 1) box.mesh(engine::PrimitiveMesh::Sphere);
    }
    Frame();
    EXPECT_EQ(renderer->stats().meshInstances, 2000);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(SceneDrawing, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MakeCamera();
    // Two separate ways to hide a mesh: switching off the renderer component, and deactivating the
    // object that carries it.
    MakeBox({-0.8f, 0.0f, 6.0f}, Red).enabled(false);
    MakeBox({0.8f, 0.0f, 6.0f}, Red).sceneObject().SetActive(false);
    Frame();
    EXPECT_EQ(renderer->stats().meshInstances, 0);
}

// Makes a lane's road during its first frame's update, the way a level is made during a frame.
class RoadMaker : public engine::Behaviour {
public:
    engine::RoadExtruder* made = nullptr;

    void OnUpdate() override {
        // OnUpdate comes round every frame, but the road must be made once only; the pointer
        // doubles as the "already done" mark.
        if (made) return;
        engine::SceneObject& lane = sceneObject().scene().CreateObject("Lane");
        auto& path = lane.AddComponent<engine::Path>();
        // The path is 10 units long, from z 4 to z 14. With segments 2 units long that makes the
        // five pieces the test counts.
        path.waypoints = {{0, -1, 4}, {0, -1, 14}};
        made = &sceneObject().scene().CreateObject("Road", &lane.transform()).AddComponent<engine::RoadExtruder>();
        made->path = path;
        made->segmentLength = 2.0f;
        made->segmentWidth = 2.0f;
        made->segmentHeight = 0.1f;
        made->segmentColor = Red;
    }
};
ENGINE_REGISTER_TYPE(RoadMaker);

TEST_F(SceneDrawing, ARoadMadeDuringAFrameIsDrawnThatFrameAsItIsOnceBuilt) {
    engine::Camera& camera = MakeCamera();
    auto& maker = world->scene().CreateObject("Maker").AddComponent<RoadMaker>();
    const render::PngImage first = Frame();
    ASSERT_NE(maker.made, nullptr);
    EXPECT_TRUE(maker.made->Segments().empty());  // built before its own first frame, the next one
    // A point on the road's centre line, 4 units past its start, well within its 2 unit width.
    const glm::vec2 onRoad = glm::vec2(camera.WorldToScreenPoint({0.0f, -1.0f, 8.0f}));
    EXPECT_TRUE(Reddish(At(first, onRoad))) << At(first, onRoad).r << "," << At(first, onRoad).g;
    // The road has no segments yet, so these five instances are drawn from its plan.
    EXPECT_EQ(renderer->stats().meshInstances, 5);

    const render::PngImage built = Frame();
    ASSERT_EQ(maker.made->Segments().size(), 5u);
    EXPECT_EQ(renderer->stats().meshInstances, 5);  // the segments, not the plan as well
    // Compares every pixel, so the change from planned to built segments must not be visible at
    // all.
    EXPECT_TRUE(first.pixels == built.pixels);
}

class InterfaceDrawing : public WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        // Without this return a skipped set-up would go on to make a camera and a canvas in a
        // world that may not be there.
        if (IsSkipped()) return;
        MakeCamera();
        canvas = &MakeCanvas();
    }

    engine::Button& MakeButton(const Shape& shape, engine::Color color) {
        engine::UIElement& element = MakeElement(*canvas, "Button", shape);
        element.sceneObject().AddComponent<engine::Image>().color(color);
        auto& button = element.sceneObject().AddComponent<engine::Button>();
        // The element is activated last, when its image and button are both on it.
        element.sceneObject().SetActive(true);
        return button;
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(InterfaceDrawing, AButtonIsDrawnInItsRectangleAndNowhereElse) {
    // The last two pairs of the shape are position and size: the button covers x 40 to 190 and y
    // 200 to 260, with its centre at (115, 230). The samples below are chosen from these edges.
    MakeButton({{0, 0}, {0, 0}, {40, 200}, {150, 60}}, Red);
    const render::PngImage picture = Frame();
    EXPECT_TRUE(Reddish(At(picture, {115, 230})));
    EXPECT_TRUE(Reddish(At(picture, {50, 250})));   // inside, near the top-left corner
    EXPECT_TRUE(Near(At(picture, {30, 230}), Background));   // left of it
    EXPECT_TRUE(Near(At(picture, {200, 230}), Background));  // right of it
    EXPECT_TRUE(Near(At(picture, {115, 270}), Background));  // above it
    EXPECT_TRUE(Near(At(picture, {115, 185}), Background));  // below its lip
}

TEST_F(InterfaceDrawing, AHeldButtonIsDarkerAndADisabledOneIsGrey) {
    // Called for its effect on the world alone, before anything is pressed; the tests that only
    // draw a button leave it out.
    engine::UIInput::Of(*world);
    engine::Button& button = MakeButton({{0, 0}, {0, 0}, {40, 200}, {150, 60}}, Red);
    const Pixel normal = At(Frame(), {115, 230});

    // The press is queued, and the frame drawn next takes it in, so that frame already shows the
    // button held down.
    engine::PointerInput::Of(*world).QueuePress({115, 230});
    const Pixel held = At(Frame(), {115, 230});
    EXPECT_LT(held.r, normal.r - 20);
    engine::PointerInput::Of(*world).QueueRelease({115, 230});
    // Plays the release out in a frame of its own, so that the grey sample below is not taken from
    // a button still held.
    Frame();

    button.interactable(false);
    const Pixel greyed = At(Frame(), {115, 230});
    // Grey means that the three channels are nearly equal. The background check after it rules out
    // a button that passes because it is no longer drawn.
    EXPECT_LE(std::abs(greyed.r - greyed.g), 4);
    EXPECT_LE(std::abs(greyed.g - greyed.b), 4);
    EXPECT_FALSE(Near(greyed, Background));
}

TEST_F(InterfaceDrawing, AFilledImageDrawsOnlyItsFilledPart) {
    engine::UIElement& element = MakeElement(*canvas, "Bar", {{0, 0}, {0, 0}, {20, 300}, {200, 40}});
    auto& image = element.sceneObject().AddComponent<engine::Image>();
    image.color(Red);
    image.type(engine::ImageType::Filled);
    image.fillMethod(engine::ImageFillMethod::Horizontal);
    // A quarter of 200 pixels is 50, so the bar is drawn from x 20 to 70: the sample at 40 falls
    // inside, the one at 150 in the empty part.
    image.fillAmount(0.25f);
    element.sceneObject().SetActive(true);
    const render::PngImage picture = Frame();
    EXPECT_TRUE(Reddish(At(picture, {40, 320})));
    EXPECT_TRUE(Near(At(picture, {150, 320}), Background));
}

// An 8 x 8 red picture whose corner pixels are see-through, like a rounded button.
std::filesystem::path WriteRoundedPicture(const std::filesystem::path& folder) {
    render::PngImage picture;
    picture.width = picture.height = 8;
    // Starts with all bytes zero, so the loop need only set red and alpha; green and blue stay 0.
    picture.pixels.assign(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool corner = (x == 0 || x == 7) && (y == 0 || y == 7);
            // Four bytes per pixel, row after row: the pixel at x 7, y 1 is number 15 and starts
            // at byte 60.
            std::uint8_t* p = &picture.pixels[static_cast<std::size_t>(y * 8 + x) * 4];
            p[0] = 255;
            p[3] = corner ? 0 : 255;
        }
    }
    std::filesystem::create_directories(folder);
    std::string error;
    // A failed write is reported but does not end the function, so the caller still gets the
    // folder and can remove it.
    EXPECT_TRUE(render::PngFile::Write(folder / "rounded.png", picture, error)) << error;
    return folder;
}

TEST_F(InterfaceDrawing, AStretchedPictureKeepsItsCornersAndFillsItsMiddle) {
    const std::filesystem::path folder =
        WriteRoundedPicture(std::filesystem::temp_directory_path() / ("crushlane-sprites-" + std::to_string(::getpid())));
    render::RenderSettings settings;
    settings.assetsFolder = folder;
    // Sky and ground are off, so that the places around the picture can be compared with the plain
    // background colour.
    settings.skyGradient = false;
    settings.ground = false;
    world->AddSystem<render::RenderSystem>(settings);  // drawn over the fixture's renderer
    engine::Sprite sprite;
    sprite.imagePath("rounded.png");
    engine::UIElement& element = MakeElement(*canvas, "Wide", {{0, 0}, {0, 0}, {20, 300}, {240, 48}});
    element.sceneObject().AddComponent<engine::Image>().sprite(&sprite);
    element.sceneObject().SetActive(true);
    const render::PngImage picture = Frame();
    // The frame is already in memory here, and removing the folder before the checks cleans up
    // even when one of them fails.
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(Reddish(At(picture, {140, 324})));  // the middle
    EXPECT_TRUE(Near(At(picture, {20.5f, 300.5f}), Background, 40));  // the see-through corner stays small:
    // This point is 16 pixels in and 1 up from the picture's corner. Scaled evenly, the
    // see-through pixel would cover 240 / 8 = 30 by 48 / 8 = 6 pixels and leave a hole here.
    EXPECT_TRUE(Reddish(At(picture, {36, 301})));  // a plain stretch would make it 30 pixels wide
    EXPECT_TRUE(Near(At(picture, {140, 352}), Background));  // above it
}

TEST_F(InterfaceDrawing, TextDrawsInsideItsRectangleOnly) {
    const Shape rect{{0, 0}, {0, 0}, {20, 200}, {230, 60}};
    engine::UIElement& element = MakeElement(*canvas, "Title", rect);
    auto& label = element.sceneObject().AddComponent<engine::Text>();
    label.text("Level 12");
    label.fontSize(36);
    label.color({1.0f, 0.9f, 0.2f, 1.0f});
    element.sceneObject().SetActive(true);
    const render::PngImage picture = Frame();

    int inside = 0;
    int outside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The tolerance of 6 keeps slight colour differences from counting as drawn text.
            const bool drawn = !Near(At(picture, {x, y}), Background, 6);
            const bool inRect = x >= 20 - 4 && x < 250 + 4 && y >= 200 - 4 && y < 260 + 4;  // with its outline
            (inRect ? inside : outside) += drawn ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // "Level 12" has eight characters, one of them a space, which leaves at least seven glyphs to
    // draw.
    EXPECT_GE(renderer->stats().glyphs, 7);
}

// A label too wide for its rectangle is drawn smaller, inside it; one that fits keeps its size.
TEST_F(InterfaceDrawing, ALineTooWideForItsRectangleShrinksToFitIt) {
    struct Case {
        const char* text;
        float width;
        // Whether the label should come out smaller than its font size asks for.
        bool shrinks;
    };
    const Case cases[] = {
        {"Max", 40.0f, true},
        {"Purchased Vehicles", 120.0f, true},
        {"Max", 120.0f, false},
    };
    for (const Case& c : cases) {
        engine::UIElement& element = MakeElement(*canvas, "Value", {{0, 0}, {0, 0}, {60, 200}, {c.width, 60}});
        auto& label = element.sceneObject().AddComponent<engine::Text>();
        label.text(c.text);
        label.fontSize(36);
        element.sceneObject().SetActive(true);
        const render::PngImage picture = Frame();
        int inside = 0;
        int outside = 0;
        // The starting values are the wrong way round on purpose: the first drawn pixel sets both.
        // If nothing is drawn the height comes out negative and would pass for shrunk, which the
        // count of inside pixels catches.
        int lowest = Height;
        int highest = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (Near(At(picture, {x, y}), Background, 6)) continue;
                // Checks the width only, since that is what the label may overflow: a width of 40
                // allows x from 57 up to, but not including, 103.
                const bool inRect = x >= 60 - 3 && x < 60 + c.width + 3;  // with its outline
                (inRect ? inside : outside) += 1;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
        EXPECT_GT(inside, 40) << c.text;
        EXPECT_EQ(outside, 0) << c.text << " in " << c.width;
        // "Max" stands about 28 pixels tall at 36; shrunk, it is plainly lower.
        EXPECT_EQ(highest - lowest < 22, c.shrinks) << c.text << ": " << highest - lowest << " pixels tall";
        // Destroyed objects go at the end of a frame, so one more frame is run to clear the label
        // away before the next case measures its own.
        world->scene().Destroy(element.sceneObject());
        Frame();
    }
}

TEST_F(InterfaceDrawing, ResizingTheWindowKeepsACornerElementInItsCorner) {
    // Pinned 10 pixels in from the top-right corner.
    engine::UIElement& element = MakeElement(*canvas, "Coins", {{1, 1}, {1, 1}, {-10, -10}, {40, 40}});
    element.sceneObject().AddComponent<engine::Image>().color(Red);
    element.sceneObject().SetActive(true);
    // The element reaches from 50 to 10 pixels short of the right and top edges, so 30 short of
    // both is its centre.
    EXPECT_TRUE(Reddish(At(Frame(), {Width - 30, Height - 30})));

    // SDL says it has taken the new size with SIZE_CHANGED, which the engine's screen follows. The
    // drawing buffers take the window's size when a frame is drawn after a shown one: the driver asks
    // the server then, on the connection that carried the resize, so the answer is the new size.
    window->Resize(360, 400);
    // The event has to be pumped before the screen size is read, because the engine's screen
    // changes only when the event is handled.
    ASSERT_TRUE(PumpUntilWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)) << "SDL never took the new size";
    ASSERT_EQ(engine::Screen::width(), 360);
    ASSERT_EQ(engine::Screen::height(), 400);
    // This frame is drawn only to be shown, so that the next one gets buffers of the new size; its
    // picture is dropped.
    Frame();
    const render::PngImage picture = Frame();
    ASSERT_EQ(picture.width, 360);
    EXPECT_TRUE(Reddish(At(picture, {360 - 30, 400 - 30})));

    // Where the element's centre was before the resize: it has to move with the corner instead of
    // staying at its old pixels.
    EXPECT_TRUE(Near(At(picture, {Width - 30, Height - 30}), Background));
}

TEST_F(InterfaceDrawing, APressAndReleaseFromSdlOnAButtonClickItOnce) {
    engine::UIInput::Of(*world);
    engine::Button& button = MakeButton({{0, 0}, {0, 0}, {40, 200}, {150, 60}}, Red);
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    // Goes the whole way a real mouse event does: the screen point is turned into window
    // coordinates, and the event is put in SDL's queue under this window's id. The assertion
    // inside leaves only the lambda, not the test.
    const auto push = [&](Uint32 type, glm::vec2 screenPoint) {
        const glm::vec2 at = input->ToWindow(screenPoint);
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };

    push(SDL_MOUSEBUTTONDOWN, {60, 210});  // a press outside, below and left of the button
    // The release at y 150 is below the button, whose lower edge is at 200, so no click may come
    // of it.
    push(SDL_MOUSEBUTTONUP, {60, 150});
    PumpEvents(10);
    world->Step();
    EXPECT_EQ(clicks, 0);

    push(SDL_MOUSEBUTTONDOWN, {115, 230});
    // Events must be pumped before the step: pumping hands them to the input, and the step then
    // works out the clicks.
    PumpEvents(10);
    world->Step();
    EXPECT_EQ(clicks, 0);  // a click needs the release too
    // Let go one pixel away from the press but still on the button, which has to count as a click.
    push(SDL_MOUSEBUTTONUP, {116, 231});
    PumpEvents(10);
    world->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceDrawing, AFingerTapOnAButtonClicksItLikeTheMouse) {
    engine::UIInput::Of(*world);
    engine::Button& button = MakeButton({{0, 0}, {0, 0}, {40, 200}, {150, 60}}, Red);
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    const auto touch = [&](Uint32 type, glm::vec2 screenPoint) {
        SDL_Event event{};
        event.type = type;
        // Finger events carry no pixels, so the point is divided by the window's size, and y is
        // turned over to run downwards.
        event.tfinger.x = screenPoint.x / static_cast<float>(Width);  // fractions of the window, y down
        event.tfinger.y = 1.0f - screenPoint.y / static_cast<float>(Height);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    touch(SDL_FINGERDOWN, {115, 230});
    // Down and up both arrive before a single step, so a tap shorter than a frame must still
    // click.
    touch(SDL_FINGERUP, {115, 230});
    PumpEvents(10);
    world->Step();
    EXPECT_EQ(clicks, 1);
    // The position has been to fractions and back, so a small rounding error is allowed.
    EXPECT_NEAR(engine::PointerInput::Of(*world).releasePosition().x, 115.0f, 0.01f);
    EXPECT_NEAR(engine::PointerInput::Of(*world).releasePosition().y, 230.0f, 0.01f);
}

TEST_F(InterfaceDrawing, LosingFocusPausesTheGameAndRegainingItResumes) {
    // A scale other than 1 shows that regaining focus brings back the earlier value and does not
    // simply set normal speed.
    world->SetTimeScale(1.5);
    render::WindowRequests requests;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Handed straight to the input, without SDL's queue, so the test does not depend on the
    // desktop really moving the focus.
    input->Handle(event, requests, false);
    EXPECT_EQ(world->clock().timeScale, 0.0);
    const double time = world->clock().time;
    // With the time scale at 0 a step still runs, but the clock's time must stay exactly where it
    // was.
    world->Step();
    EXPECT_EQ(world->clock().time, time);

    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    input->Handle(event, requests, false);
    EXPECT_EQ(world->clock().timeScale, 1.5);
}

TEST_F(InterfaceDrawing, EscapeAndClosingTheWindowAskToQuit) {
    for (const Uint32 type : {static_cast<Uint32>(SDL_QUIT), static_cast<Uint32>(SDL_KEYDOWN)}) {
        // Made anew for each event, so a quit asked for by the first cannot make the second pass.
        render::WindowRequests requests;
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_ESCAPE;
        input->Handle(event, requests, false);
        EXPECT_TRUE(requests.quit);
    }
}

TEST_F(InterfaceDrawing, AScreenshotFileHoldsTheFrameThatWasDrawn) {
    MakeButton({{0, 0}, {0, 0}, {40, 200}, {150, 60}}, Red);
    world->Step();
    // Nothing is drawn between this capture and the save below, so both read the same frame.
    const render::PngImage drawn = render::Screenshot::Capture(window->drawableSize());
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("crushlane-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(render::Screenshot::Save(window->drawableSize(), path, error)) << error;
    render::PngImage read;
    ASSERT_TRUE(render::PngFile::Read(path, read, error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(read.width, drawn.width);
    EXPECT_EQ(read.height, drawn.height);
    // PNG loses nothing, so the pixels read back must be equal and not merely close.
    EXPECT_TRUE(read.pixels == drawn.pixels);
}

// A level being replaced: the old one is destroyed and the new one made in the same frame (as the
// next and retry buttons do), so the old one still exists while that frame is drawn. Its boxes and
// its screens, on a layer above the new level's, must not show.
class LevelReplacement : public WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        // The camera can only be made in a world that was set up, so a skip in the base ends this
        // method too.
        if (IsSkipped()) return;
        camera = &MakeCamera();
    }

    // Hangs the box and the screens under one root, so destroying the root takes the whole level
    // away. The distance and the layer let the caller decide which of two levels would cover the
    // other.
    engine::SceneObject& MakeLevel(engine::Color color, float boxDistance, glm::vec2 cardAt, int screenLayer) {
        engine::SceneObject& root = world->scene().CreateObject("Level");
        MakeBox({0.0f, 0.0f, boxDistance}, color).transform().SetParent(&root.transform(), true);
        engine::SceneObject& screens = world->scene().CreateObject("LevelUI", &root.transform());
        // Kept inactive while the canvas gets its scale mode and layer, so it is switched on fully
        // configured.
        screens.SetActive(false);
        auto& layer = screens.AddComponent<engine::Canvas>();
        layer.scaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        layer.sortingOrder(screenLayer);
        screens.SetActive(true);
        engine::UIElement& card = MakeElement(layer, "Card", {{0, 0}, {0, 0}, cardAt, {120, 80}});
        card.sceneObject().AddComponent<engine::Image>().color(color);
        card.sceneObject().SetActive(true);
        return root;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(LevelReplacement, TheFrameThatReplacesALevelShowsOnlyTheNewOne) {
    constexpr engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
    // The mirror image of Reddish, with the same thresholds; a pixel can never pass both.
    const auto greenish = [](Pixel pixel) { return pixel.g > 80 && pixel.g > pixel.r + 60 && pixel.g > pixel.b + 60; };
    // The old level's box stands in front of the new one's, its card overlaps the new card.
    engine::SceneObject& old = MakeLevel(Red, 6.0f, {20, 40}, 10);
    const glm::vec2 box = glm::vec2(camera->WorldToScreenPoint({0.0f, 0.0f, 6.0f}));
    // The old card covers x 20 to 140 and y 40 to 120, the new one x 90 to 210 and y 60 to 140.
    // This point is in both, while (40, 50), used at the end, is in the old card only.
    const glm::vec2 overlap{130, 100};
    const render::PngImage before = Frame();
    // Proves first that the old level shows at both points, so that green there later can only
    // come from the replacement.
    ASSERT_TRUE(Reddish(At(before, box)));
    ASSERT_TRUE(Reddish(At(before, overlap)));

    world->scene().Destroy(old);
    // Farther away (9 against 6) and on a lower layer (5 against 10): if the old level were still
    // drawn, it would hide this one at both points.
    MakeLevel(Green, 9.0f, {90, 60}, 5);
    const render::PngImage replaced = Frame();
    EXPECT_TRUE(greenish(At(replaced, box))) << At(replaced, box).r << "," << At(replaced, box).g;
    EXPECT_TRUE(greenish(At(replaced, overlap))) << At(replaced, overlap).r << "," << At(replaced, overlap).g;
    EXPECT_TRUE(Near(At(replaced, {40, 50}), Background));  // where only the old card was
    // The count shows that the old box is left out of drawing altogether, not just painted over.
    EXPECT_EQ(renderer->stats().meshInstances, 1);
}

}  // namespace
