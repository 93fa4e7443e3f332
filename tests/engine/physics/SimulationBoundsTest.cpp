/*
 * Checks that a body leaving a configured box is stopped and put to sleep, that it can be brought
 * back, and that it still takes part in contacts while asleep. The bounds are static state shared
 * by the whole process: the fixture sets them in its constructor, before a test creates its
 * bodies, and tests that want none call Reset. The final test uses no world at all and checks
 * which boxes Set accepts and what Contains reports.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace {

using engine::SimulationBounds;
using physics_test::PhysicsFixture;

// Lopsided on y, with 5 below the origin and 20 above, so that mixing up the two limits would
// show.
const glm::vec3 Low(-10, -5, -10);
const glm::vec3 High(10, 20, 10);

class Bounds : public PhysicsFixture {
protected:
    Bounds() { SimulationBounds::Set(Low, High); }

    engine::Rigidbody& Ball(const std::string& name, const glm::vec3& position, bool gravity) {
        return Body(Sphere(name, position, 0.25f), false, gravity);
    }
};

TEST_F(Bounds, ABodyThatLeavesThroughAnyFaceStopsAsleepJustPastIt) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 velocity;
        bool gravity;
        glm::vec3 face;  // the point of the face it crosses, on its line of flight
    };
    // The slowest way out is the fall: 5 units under gravity take about 1.01 s. The others need
    // 0.5 s, a third of a second and 0.2 s, so 150 steps leave plenty of time.
    const Case cases[] = {
        {"off the edge and down", {0, 0, 0}, {0, 0, 0}, true, {0, -5, 0}},
        {"thrown into the sky", {0, 0, 0}, {0, 40, 0}, false, {0, 20, 0}},
        {"sideways", {0, 0, 0}, {-30, 0, 0}, false, {-10, 0, 0}},
        {"out at the far end", {0, 0, 9}, {0, 0, 5}, false, {0, 0, 10}},
    };
    std::vector<engine::Rigidbody*> bodies;
    for (const Case& c : cases) {
        engine::Rigidbody& body = Ball(c.name, c.start, c.gravity);
        body.velocity(c.velocity);
        bodies.push_back(&body);
    }
    Steps(150);  // three seconds: every one is out well before
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        engine::Rigidbody& body = *bodies[i];
        EXPECT_TRUE(body.IsSleeping());
        EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
        const glm::vec3 stopped = body.transform().position();
        // The body rests outside the box; it is not moved back onto the face.
        EXPECT_FALSE(SimulationBounds::Contains(stopped));
        // The fastest case covers 40 * 0.02 = 0.8 in one step, so stopping in the step that
        // crosses the face keeps the overshoot below 1.
        EXPECT_LT(glm::distance(stopped, cases[i].face), 1.0f);  // within a step's travel
        // More steps must not move it at all, gravity included, hence the exact comparison.
        Steps(20);
        EXPECT_EQ(body.transform().position(), stopped);
    }
}

TEST_F(Bounds, BodiesInsideMoveFreelyAndWithoutBoundsNothingStops) {
    auto& inside = Ball("inside", {0, 0, 0}, false);
    inside.velocity({0, 0, 1});
    // One second at 1 m/s ends at z = 1, well inside the face at 10.
    Steps(50);
    EXPECT_FALSE(inside.IsSleeping());
    EXPECT_NEAR(inside.transform().position().z, 1.0f, 1e-3f);

    // Lifts the bounds set by the fixture, so the fall below can go on past y = -5.
    SimulationBounds::Reset();
    EXPECT_FALSE(SimulationBounds::bounded());
    auto& falling = Ball("falling", {0, 0, 0}, true);
    Steps(100);  // two seconds of free fall
    // The exact fall is 19.62; the tolerance allows for stepping, which ends near 19.82.
    EXPECT_NEAR(falling.transform().position().y, -0.5f * 9.81f * 4.0f, 0.3f);
    EXPECT_FALSE(falling.IsSleeping());
}

TEST_F(Bounds, ABodyPutBackInsideByCodeMovesAgain) {
    auto& body = Ball("part", {0, 0, 0}, true);
    // Two seconds, about twice what the fall to y = -5 takes, so the ball is out and asleep.
    Steps(100);
    ASSERT_TRUE(body.IsSleeping());
    // Placed first and pushed second. Afterwards it must both fall and drift: 2 m/s for 10 steps
    // of 0.02 s is 0.4 along z.
    body.transform().position({0, 2, 0});  // as a pool hands a part out again
    body.AddForce({0, 0, 2}, engine::ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(body.transform().position().y, 2.0f);
    EXPECT_NEAR(body.transform().position().z, 2.0f * 10 * 0.02f, 1e-3f);
}

// Asleep because it came to rest, or because it left the bounds: a body that is run into still
// reports the touch on both sides.
TEST_F(Bounds, ASleepingBodyStillHearsABodyThatRunsIntoIt) {
    // Reaches from x = -8 to -2 with its top at y = 0, so it carries the crate at x = -5 and
    // leaves the one at x = 5 without support.
    Box("floor", {-5, -0.5f, 0}, {6, 1, 6});
    auto& resting = Box("resting", {-5, 0.5f, 0});
    auto& parked = Box("parked", {5, 0, 0});  // nothing under it: it falls out of the bounds
    engine::BoxCollider* crates[] = {&resting, &parked};
    for (engine::BoxCollider* crate : crates) {
        Body(*crate, false, true);
        Recorder(*crate);
    }
    Steps(200);  // four seconds: come to rest and fall asleep, or fall out
    for (engine::BoxCollider* crate : crates) {
        SCOPED_TRACE(crate->name());
        auto& body = *crate->attachedRigidbody();
        ASSERT_TRUE(body.IsSleeping());
        auto& crateHears = *crate->sceneObject().GetComponent<physics_test::ContactRecorder>();
        // Forgets contacts from settling, such as landing on the floor, so that the counts below
        // belong to the pusher alone.
        crateHears.entries.clear();

        const glm::vec3 at = crate->transform().position();
        auto& pusher = Box("pusher", at + glm::vec3(-3, 0, 0));
        Body(pusher, true);
        auto& pusherHears = Recorder(pusher);
        // Unit boxes meet when their centres are 1 apart, around i = 20. The loop ends at the
        // first recorded contact, and 30 steps cap it if none arrives.
        for (int i = 1; i <= 30 && pusherHears.entries.empty(); ++i) {
            pusher.transform().position(at + glm::vec3(-3.0f + 0.1f * static_cast<float>(i), 0, 0));
            Steps(1);
        }
        ASSERT_EQ(pusherHears.Count("collision"), 1);
        EXPECT_EQ(pusherHears.entries[0].other, crate->name());
        ASSERT_EQ(crateHears.Count("collision"), 1);
        EXPECT_EQ(crateHears.entries[0].other, "pusher");
        // Takes this pusher out of play before the next crate gets one of the same name.
        pusher.sceneObject().SetActive(false);
    }
}

TEST(SimulationBoundsValues, AnEmptyBoxIsRefusedAndTheOldBoundsKept) {
    SimulationBounds::Reset();
    // Without bounds, even a far-off point counts as inside.
    EXPECT_TRUE(SimulationBounds::Contains({1e9f, -1e9f, 0}));
    ASSERT_TRUE(SimulationBounds::Set({-1, -1, -1}, {1, 1, 1}));
    EXPECT_TRUE(SimulationBounds::Contains({1, -1, 0}));  // the faces are inside
    EXPECT_FALSE(SimulationBounds::Contains({1.01f, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Reversed on a single axis, y from 2 to 1, which is enough to refuse the whole box. NaN needs
    // refusing too, although it compares false with everything.
    EXPECT_FALSE(SimulationBounds::Set({0, 2, 0}, {1, 1, 1}));
    EXPECT_FALSE(SimulationBounds::Set({nan, 0, 0}, {1, 1, 1}));
    // Both refusals left the earlier box in force.
    EXPECT_EQ(SimulationBounds::max(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(SimulationBounds::Set({0, 0, 0}, {0, 0, 0}));  // a single point is a box
    // The bounds outlive this test, so they are cleared again for whatever runs next.
    SimulationBounds::Reset();
    EXPECT_FALSE(SimulationBounds::bounded());
}

}  // namespace
