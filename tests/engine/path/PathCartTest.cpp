/*
 * Drives a cart along a lane by stepping a world in 0.1 s frames, then compares both the cart's
 * own position value and the transform derived from it. The fixture gives each test a fresh
 * straight, open lane 20 units long; a test changes speed, units or waypoints and then calls Run
 * to let the change take effect.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"
#include "engine/time/World.h"
#include "support/NearVector.h"

namespace {

using engine::Path;
using engine::PathCart;
using engine::PathUnits;

using test_support::ExpectNear;

class PathCartTest : public ::testing::Test {
protected:
    // Must stay declared first: path and cart are references into objects that this world's scene
    // creates during member initialisation.
    engine::World world;
    Path& path = world.scene().CreateObject("Lane").AddComponent<Path>();
    PathCart& cart = world.scene().CreateObject("Car").AddComponent<PathCart>();

    void SetUp() override {
        path.waypoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
        cart.path = path;
    }
    void Run(int frames) { world.StepFrames(frames, 0.1); }
};

TEST_F(PathCartTest, DrivesByDistanceAndStopsAtTheEndOfAnOpenPath) {
    cart.speed = 10.0f;
    Run(1);
    EXPECT_NEAR(cart.position, 1.0f, 1e-4f);
    ExpectNear(cart.transform().position(), {0, 0, 1});
    // With the first frame this asks for 25 units of travel, so the position must clamp to 20.
    Run(24);  // 2.5 s: past the end
    EXPECT_FLOAT_EQ(cart.position, 20.0f);
    ExpectNear(cart.transform().position(), {0, 0, 20});
    Run(10);
    EXPECT_FLOAT_EQ(cart.position, 20.0f);
    ExpectNear(cart.transform().position(), {0, 0, 20});
    ExpectNear(cart.transform().forward(), {0, 0, 1});
}

TEST_F(PathCartTest, NegativeSpeedDrivesBackToTheStart) {
    cart.SetPosition(15.0f);
    ExpectNear(cart.transform().position(), {0, 0, 15});  // placed at once
    cart.speed = -10.0f;
    // Five frames move the cart by -5, from 15 to 10. The next twenty would reach -10 and clamp to
    // 0.
    Run(5);
    EXPECT_NEAR(cart.position, 10.0f, 1e-3f);
    Run(20);
    EXPECT_FLOAT_EQ(cart.position, 0.0f);
    ExpectNear(cart.transform().position(), {0, 0, 0});
}

TEST_F(PathCartTest, WrapsAroundALoopedPath) {
    path.waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    path.looped = true;
    const float length = path.Length();
    cart.speed = 10.0f;
    // A frame covers one unit, so the cart ends less than one unit into its second lap. A length
    // of 43.2 would mean 44 frames and a position of 0.8.
    Run(static_cast<int>(std::ceil(length)));  // a whole lap and a bit
    const float travelled = 10.0f * 0.1f * std::ceil(length);
    EXPECT_NEAR(cart.position, travelled - length, 1e-2f);
    EXPECT_LT(cart.position, 2.0f);
    ExpectNear(cart.transform().position(), path.EvaluatePosition(cart.position, PathUnits::Distance));
}

TEST_F(PathCartTest, PositionAndSpeedFollowTheCartsUnits) {
    struct Case {
        PathUnits units;
        float speed;
        glm::vec3 afterOneSecond;
    };
    // The lane has two 10-unit segments, so after one second a quarter of the whole is z = 5, and
    // 1.5 path units is halfway through the second segment, z = 15.
    const Case cases[] = {
        {PathUnits::Distance, 5.0f, {0, 0, 5}},
        {PathUnits::Normalized, 0.25f, {0, 0, 5}},
        {PathUnits::PathUnits, 1.5f, {0, 0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.units));
        cart.positionUnits = c.units;
        // The same cart serves each case, so it has to go back to the start first.
        cart.SetPosition(0.0f);
        cart.speed = c.speed;
        Run(10);
        ExpectNear(cart.transform().position(), c.afterOneSecond);
    }
}

TEST_F(PathCartTest, ADisabledCartOrOneWithoutAPathStaysPut) {
    cart.speed = 10.0f;
    cart.enabled(false);
    Run(5);
    EXPECT_FLOAT_EQ(cart.position, 0.0f);

    cart.enabled(true);
    cart.path = nullptr;
    cart.transform().position({3, 3, 3});
    Run(5);
    ExpectNear(cart.transform().position(), {3, 3, 3});
    // Without a path there is no end to clamp to, so the value is stored as given.
    cart.SetPosition(4.0f);
    EXPECT_FLOAT_EQ(cart.position, 4.0f);
}

TEST_F(PathCartTest, ACopyKeepsItsPathAndSettings) {
    cart.speed = 2.0f;
    // Written straight to the field. As a normalized position 3 lies past the end, but no frame
    // runs before the comparison, so the raw value must survive the copy.
    cart.position = 3.0f;
    cart.positionUnits = PathUnits::Normalized;
    const PathCart& copy = engine::Instantiate(cart);
    EXPECT_EQ(copy.path.Get(), &path);
    EXPECT_FLOAT_EQ(copy.speed, 2.0f);
    EXPECT_FLOAT_EQ(copy.position, 3.0f);
    EXPECT_EQ(copy.positionUnits, PathUnits::Normalized);
}

}  // namespace
