/*
 * Checks the camera's mapping between world points, screen pixels and rays, and then the choice of
 * the main camera. The mapping tests place points relative to the camera's own axes, so the
 * expected pixels follow from the screen size and field of view alone. They also hold the
 * projection and view matrices against the screen mapping, since both must describe the same
 * picture.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"

namespace {

// Removes from the offset its part along the ray and measures what is left. The direction must
// have length 1, and the ray is treated as an endless line, so a point behind the origin can also
// give 0.
float DistanceFromRay(const engine::Ray& ray, const glm::vec3& point) {
    const glm::vec3 toPoint = point - ray.origin();
    return glm::length(toPoint - ray.direction() * glm::dot(toPoint, ray.direction()));
}

class CameraMapping : public ::testing::Test {
protected:
    // The screen size is shared by the whole process, so the destructor puts it back even after a
    // failed assertion. Declared first, this member sets the size before the world and camera are
    // built and restores it after they are gone.
    struct DefaultScreen {
        DefaultScreen() { engine::Screen::SetSize(1080, 1920); }
        ~DefaultScreen() { engine::Screen::SetSize(1080, 1920); }
    } screen;
    engine::World world;
    engine::SceneObject& cameraObject = world.scene().CreateObject("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

    void SetUp() override {
        // Looking down at the board from behind and above, as the game's camera does.
        cameraObject.transform().position({0, 12, -9});
        cameraObject.transform().eulerAngles({50, 0, 0});
    }
};

TEST_F(CameraMapping, TheViewCentreIsTheScreenCentreAtItsDistance) {
    const glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 10.0f;
    const glm::vec3 screen = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 540.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 960.0f, 1e-2f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

TEST_F(CameraMapping, TheOriginIsBottomLeftWithYUp) {
    const engine::Transform& t = camera.transform();
    const glm::vec3 ahead = t.position() + t.forward() * 10.0f;
    const glm::vec3 above = camera.WorldToScreenPoint(ahead + t.up());
    const glm::vec3 right = camera.WorldToScreenPoint(ahead + t.right());
    EXPECT_GT(above.y, 960.0f);
    EXPECT_NEAR(above.x, 540.0f, 1e-2f);
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-2f);
}

TEST_F(CameraMapping, TheFieldOfViewIsVerticalAndSpansTheScreenHeight) {
    camera.fieldOfView(90.0f);
    const engine::Transform& t = camera.transform();
    // At 90 degrees the top edge at distance d lies d above the view centre.
    const glm::vec3 topEdge = t.position() + t.forward() * 4.0f + t.up() * 4.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(topEdge).y, 1920.0f, 1e-2f);
}

TEST_F(CameraMapping, WorldToScreenAndBackRoundTripsAndTheRayPassesThroughThePoint) {
    const glm::vec3 points[] = {{0, 0, 0}, {2.5f, 0, -1.5f}, {-3, 1, 4}, {1, 0.5f, 9}};
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        // z keeps the depth, without which ScreenToWorldPoint could not tell the points along one
        // ray apart.
        const glm::vec3 screen = camera.WorldToScreenPoint(p);
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
        const engine::Ray ray = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction()), 1.0f, 1e-5f);
        EXPECT_NEAR(DistanceFromRay(ray, p), 0.0f, 1e-3f);
        EXPECT_GT(glm::dot(p - ray.origin(), ray.direction()), 0.0f);  // in front, not behind
    }
}

TEST_F(CameraMapping, RaysStartOnTheNearPlane) {
    camera.nearClipPlane(0.5f);
    // The centre pixel looks straight ahead, so the distance from the camera to the ray's origin
    // is the near distance itself; towards the edges of the screen it would be longer.
    const engine::Ray ray = camera.ScreenPointToRay({540, 960, 0});
    EXPECT_NEAR(glm::length(ray.origin() - camera.transform().position()), 0.5f, 1e-4f);
}

TEST_F(CameraMapping, AnotherScreenSizeChangesTheMappingButNotTheRoundTrip) {
    engine::Screen::SetSize(1920, 1080);
    const glm::vec3 p{1, 0, 2};
    const glm::vec3 screen = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - p), 0.0f, 1e-3f);
    const glm::vec3 centre = camera.WorldToScreenPoint(camera.transform().position() + camera.transform().forward());
    EXPECT_NEAR(centre.x, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-2f);
}

// With a minimum aspect, a screen narrower than it shows as much across as that aspect does (the
// view opens up and down); a screen as wide or wider keeps the plain vertical field of view.
TEST_F(CameraMapping, AMinimumAspectKeepsTheViewsWidthOnNarrowerScreens) {
    camera.fieldOfView(90.0f);
    camera.minimumAspect(9.0f / 16.0f);
    const engine::Transform& t = camera.transform();
    // At 90 degrees and 9:16, the right edge at distance 4 lies 4 * 9 / 16 = 2.25 right of the centre.
    const glm::vec3 rightEdge = t.position() + t.forward() * 4.0f + t.right() * 2.25f;
    const glm::vec3 topEdge = t.position() + t.forward() * 4.0f + t.up() * 4.0f;
    struct Case {
        int width;
        int height;
        float rightEdgeX;  // where the 9:16 right edge lands
        float topEdgeY;    // where the 90 degree top edge lands
    };
    // Second row: 2.25 across at distance 4 fills half of 1080, so half the height shows 2.25 *
    // 2340 / 1080 = 4.875, and the point 4 up lands at 1170 + 1170 * 4 / 4.875 = 2130. Third row:
    // 4 up fills half of 1920, half the width shows 3, and 2.25 lands at 720 + 720 * 0.75 = 1260.
    const Case cases[] = {
        {1080, 1920, 1080.0f, 1920.0f},                           // the framing itself
        {1080, 2340, 1080.0f, 1170.0f + 1170.0f * 1920.0f / 2340.0f},  // taller: the sides stay, more sky and ground
        {1440, 1920, 1260.0f, 1920.0f},                           // wider: the field of view holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(camera.WorldToScreenPoint(rightEdge).x, c.rightEdgeX, 0.05f);
        EXPECT_NEAR(camera.WorldToScreenPoint(topEdge).y, c.topEdgeY, 0.05f);
        const glm::vec3 p{1.5f, 0, 2};
        EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)) - p), 0.0f, 1e-3f);
        // The matrices must follow the minimum aspect too: x / w runs from -1 to 1 across the
        // screen, so 1260 of 1440 pixels is 0.75.
        const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(rightEdge, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, (c.rightEdgeX / static_cast<float>(c.width)) * 2.0f - 1.0f, 1e-4f);
    }
}

TEST_F(CameraMapping, PointsBehindTheCameraHaveANegativeDepth) {
    const glm::vec3 behind = camera.transform().position() - camera.transform().forward() * 3.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(behind).z, -3.0f, 1e-4f);
}

TEST_F(CameraMapping, TheMatricesAgreeWithTheScreenMapping) {
    const glm::vec3 p{2.5f, 0, -1.5f};
    const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 screen = camera.WorldToScreenPoint(p);
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1080.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1920.0f, screen.y, 1e-2f);
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);
    // A point on the near plane has a positive z in camera space, so the view looks along +z, and
    // its depth after the divide is -1, as in OpenGL's clip range.
    const glm::vec4 nearCentre = camera.projectionMatrix() * glm::vec4(0, 0, camera.nearClipPlane(), 1);
    EXPECT_NEAR(nearCentre.z / nearCentre.w, -1.0f, 1e-4f);
}

TEST_F(CameraMapping, BadLensDataIsReportedOnceAndTheDefaultsAreUsed) {
    engine::ScopedLogCapture log;
    const glm::vec3 p{1, 0, 2};
    // Taken before the lens is touched, so it holds the result with the default values.
    const glm::vec3 expected = camera.WorldToScreenPoint(p);
    camera.fieldOfView(0.0f);
    camera.nearClipPlane(-1.0f);
    EXPECT_NEAR(glm::length(camera.WorldToScreenPoint(p) - expected), 0.0f, 1e-3f);
    camera.WorldToScreenPoint(p);
    // Two bad values and two mappings with them still give a single error.
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
}

// Goes through the order one change at a time: null without a camera, then the first one added,
// then the tagged one, and back to the first when the tagged camera is disabled. A camera on an
// inactive object does not count either.
TEST(MainCamera, PrefersTheTaggedCameraThenTheFirstEnabledOne) {
    engine::World world;
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto& first = world.scene().CreateObject("First").AddComponent<engine::Camera>();
    auto& tagged = world.scene().CreateObject("Tagged").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &first);
    tagged.sceneObject().tag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), &tagged);
    tagged.enabled(false);
    EXPECT_EQ(engine::Camera::main(), &first);
    first.sceneObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST(MainCamera, CamerasOfAnotherWorldAreNotTheMainCamera) {
    // Camera::main looks in the current world only. The inner world takes that place when it is
    // made and gives it back to the outer one when its scope ends.
    auto outer = std::make_unique<engine::World>();
    auto& outerCamera = outer->scene().CreateObject("Outer").AddComponent<engine::Camera>();
    {
        engine::World inner;  // the current world while it exists
        EXPECT_EQ(engine::Camera::main(), nullptr);
    }
    EXPECT_EQ(engine::Camera::main(), &outerCamera);
}

}  // namespace
