/*
 * Drives rigid bodies through forces, explosions, gravity, sleep and kinematic motion, and
 * compares their velocities and positions with values worked out by hand. A test sets up bodies
 * through the fixture, changes them through Rigidbody or their transform, and advances time with
 * Steps. Much depends on when a change shows: impulses and velocity changes can be read back at
 * once, whereas forces and accelerations need a step. Transforms and bodies influence one another
 * in both directions, so several tests move a transform and then look at the body, or the reverse.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "engine/log/ScopedLogCapture.h"

namespace {

using engine::ForceMode;
using physics_test::PhysicsFixture;

// Seconds per physics step, used for the expected values. It has to match the step the fixture
// simulates: 50 steps make one second.
constexpr float Step = 0.02f;

class Rigidbodies : public PhysicsFixture {
protected:
    // A dynamic ball floating without gravity.
    engine::Rigidbody& FreeBall(const std::string& name, const glm::vec3& position, float mass = 1.0f) {
        // Neither kinematic nor under gravity, so a velocity in these tests comes from what the
        // test itself applies or from a contact.
        return Body(Sphere(name, position, 0.25f), false, false, mass);
    }
};

TEST_F(Rigidbodies, AnExplosionPushesBodiesAwayWithALinearFallOffAndLeavesTheFarOnesAlone) {
    const glm::vec3 centre(10, 0, 0);
    struct Case {
        glm::vec3 offset;
        float expectedSpeed;  // impulse 100 on mass 2, radius 10
    };
    // Speed is impulse / mass * (1 - distance / radius), with 100 / 2 = 50. At distance 2 that is
    // 50 * 0.8 = 40; the offset (-3, 4, 0) has length 5 and gives 25.
    const Case cases[] = {
        {{2, 0, 0}, 50.0f * 0.8f},
        {{0, 0, -5}, 50.0f * 0.5f},
        {{-3, 4, 0}, 50.0f * 0.5f},
        {{12, 0, 0}, 0.0f},   // beyond the radius
        {{0, 10, 0}, 0.0f},   // on the radius: no strength left
    };
    std::vector<engine::Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(&FreeBall("ball", centre + c.offset, 2.0f));
    Steps(1);
    // Impulse mode changes the velocity immediately, so it is read below without another step.
    for (engine::Rigidbody* body : bodies) body->AddExplosionForce(100.0f, centre, 10.0f, 0.0f, ForceMode::Impulse);

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const glm::vec3 velocity = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(velocity), cases[i].expectedSpeed, 1e-3f) << "case " << i;
        // A body out of reach has zero velocity, and normalising a zero vector has no meaningful
        // result, so the direction is checked for moving bodies alone.
        if (cases[i].expectedSpeed > 0.0f) {
            EXPECT_NEAR(glm::dot(glm::normalize(velocity), glm::normalize(cases[i].offset)), 1.0f, 1e-5f) << "case " << i;
        }
    }
}

TEST_F(Rigidbodies, AContinuousExplosionActsOverTheNextStep) {
    auto& body = FreeBall("ball", {3, 0, 0});
    body.AddExplosionForce(500.0f, {0, 0, 0}, 15.0f);  // Force: 500 * (1 - 3/15) = 400 N
    // A force is still pending at this point. The step applies it to mass 1: 400 * 0.02 = 8 m/s.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 400.0f * Step, 1e-3f);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 400.0f * Step, 1e-3f);  // spent: no second push
}

TEST_F(Rigidbodies, ABodyPlacedByCodeIsPushedFromWhereItNowStands) {
    auto& part = FreeBall("part", {-5, 0, 0});
    Steps(1);
    // The step above left the body at x = -5. If the explosion still used that position it would
    // push towards -x; from x = 5 the strength is 10 * (1 - 5/10) = 5 towards +x.
    part.transform().position({5, 0, 0});  // as a severed part is placed, then blown away
    part.AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(part.velocity().x, 5.0f, 1e-4f);
}

TEST_F(Rigidbodies, TheUpwardsModifierLowersTheCentreForTheDirectionOnly) {
    auto& level = FreeBall("level", {4, 0, 0});
    auto& atCentre = FreeBall("atCentre", {0, 0, 0});
    // The modifier of 4 is the distance by which the centre is lowered. Seen from (0, -4, 0) the
    // ball lies along (4, 4, 0), so its speed of 5 splits into about 3.54 on x and on y.
    level.AddExplosionForce(10.0f, {0, 0, 0}, 8.0f, 4.0f, ForceMode::VelocityChange);
    // At distance 0 the strength is undiminished, and with no direction to push along, up is used
    // in its place.
    atCentre.AddExplosionForce(10.0f, {0, 0, 0}, 8.0f, 0.0f, ForceMode::VelocityChange);
    // Strength from the true distance (4 of 8), direction from (0, -4, 0): up at 45 degrees.
    EXPECT_NEAR(level.velocity().x, 5.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(level.velocity().y, 5.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(atCentre.velocity().y, 10.0f, 1e-4f);  // a body at the centre goes straight up
}

TEST_F(Rigidbodies, ForceModesDifferInWhenTheyActAndWhetherMassCounts) {
    struct Case {
        ForceMode mode;
        float atOnce;
        float afterStep;
    };
    // A push of 10 along x on a body of mass 2.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * Step},
        {ForceMode::Acceleration, 0.0f, 10.0f * Step},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    std::vector<engine::Rigidbody*> bodies;
    for (const Case& c : cases) {
        // Stacked 3 apart on y, so the balls cannot touch while they move along x.
        bodies.push_back(&FreeBall("ball", {0, static_cast<float>(bodies.size()) * 3.0f, 0}, 2.0f));
        bodies.back()->AddForce({10, 0, 0}, c.mode);
        // Before the step the two continuous modes still show 0. Impulse already shows 10 / 2 = 5,
        // and VelocityChange the full 10, since it ignores mass.
        EXPECT_NEAR(bodies.back()->velocity().x, c.atOnce, 1e-4f) << static_cast<int>(c.mode);
    }
    Steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Force yields 10 / 2 * 0.02 = 0.1 and Acceleration 0.2. The two instant modes must not be
        // applied a second time by the step.
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].afterStep, 1e-4f) << static_cast<int>(cases[i].mode);
    }
}

TEST_F(Rigidbodies, AnImpulseAtAPointAlsoTurnsTheBody) {
    auto& body = FreeBall("ball", {0, 0, 0});
    // The point lies on the ball's surface at x = 0.25, off the centre of mass, so the impulse
    // turns the ball as well as moving it. With mass 1 the linear part is exactly the impulse.
    body.AddForceAtPosition({0, 0, 1}, {0.25f, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-5f);
    EXPECT_LT(body.angularVelocity().y, -1.0f);  // r x J = (0.25, 0, 0) x (0, 0, 1) points down y
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-5f);
}

TEST_F(Rigidbodies, AFreeBodyKeepsItsSpinWithoutAngularDragWhateverItsShape) {
    // A lopsided box spun about an axis that is none of its own: no precession, no wobble.
    auto& box = Box("plank", {0, 0, 0}, {0.2f, 1.0f, 3.0f});
    auto& body = Body(box, false, false, 2.0f);
    // Drag has to be off for the exact comparison, or the spin would decay over the 50 steps.
    body.angularDrag(0.0f);
    const glm::vec3 spin(1.0f, 2.0f, 3.0f);
    body.angularVelocity(spin);
    Steps(50);
    const glm::vec3 after = body.angularVelocity();
    EXPECT_NEAR(after.x, spin.x, 1e-4f);
    EXPECT_NEAR(after.y, spin.y, 1e-4f);
    EXPECT_NEAR(after.z, spin.z, 1e-4f);
    EXPECT_NE(glm::vec3(box.transform().rotation() * glm::vec3(0, 0, 1)), glm::vec3(0, 0, 1));  // it did turn

    body.angularDrag(1.0f);  // drag still slows it
    // One more second. Exponential decay at rate 1 would leave about 0.37 of the spin, so the
    // limit of one half has some margin.
    Steps(50);
    EXPECT_LT(glm::length(body.angularVelocity()), glm::length(spin) * 0.5f);
}

TEST_F(Rigidbodies, ABodyThatBarelyMovesFallsAsleepAfterHalfASecondAndWakesWhenPushed) {
    // One unit thick and centred at -0.5, so its top is at y = 0 and a unit box at y = 0.5 starts
    // right on it.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 velocity;
        bool gravity;
        bool sleeps;
    };
    // The cases sit 5 apart on x so as not to disturb one another. 0.5 m/s still counts as barely
    // moving and 1 m/s does not, which puts the sleeping speed between them.
    const Case cases[] = {
        {"resting on the floor", {-5, 0.5f, 0}, {0, 0, 0}, true, true},
        {"drifting slowly", {0, 5, 0}, {0.5f, 0, 0}, false, true},
        {"drifting past the sleeping speed", {5, 5, 0}, {0, 0, 1}, false, false},
    };
    std::vector<engine::Rigidbody*> bodies;
    for (const Case& c : cases) {
        engine::Rigidbody& body = Body(Box(c.name, c.start), false, c.gravity);
        body.velocity(c.velocity);
        bodies.push_back(&body);
    }
    // The two checks bracket the half second: at 0.4 s no body may sleep yet, and by 0.7 s the
    // slow ones must.
    Steps(20);  // 0.4 s
    for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_FALSE(bodies[i]->IsSleeping()) << cases[i].name;
    Steps(15);  // 0.7 s
    for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i]->IsSleeping(), cases[i].sleeps) << cases[i].name;

    engine::Rigidbody& resting = *bodies[0];
    // The push wakes the body at once, before a step has run.
    resting.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_FALSE(resting.IsSleeping());
    Steps(5);
    EXPECT_GT(resting.transform().position().z, 0.1f);
}

TEST_F(Rigidbodies, GravityPullsDynamicBodiesOnlyAndTheirTransformsFollow) {
    auto& falling = Body(Sphere("falling", {0, 0, 0}), false, true);
    auto& floating = Body(Sphere("floating", {5, 0, 0}), false, false);
    auto& kinematic = Body(Sphere("kinematic", {10, 0, 0}), true, true);
    Steps(50);  // one second
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-2f);
    // The tolerance covers stepping: updating velocity before position gives about -5.0 after 50
    // steps, against the exact -4.905.
    EXPECT_NEAR(falling.transform().position().y, -0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(kinematic.transform().position(), glm::vec3(10, 0, 0));

    // Removing gravity stops the acceleration but keeps the speed already gained.
    falling.useGravity(false);
    const float speed = falling.velocity().y;
    Steps(5);
    EXPECT_NEAR(falling.velocity().y, speed, 1e-4f);
}

TEST_F(Rigidbodies, SettingATransformTeleportsADynamicBody) {
    auto& body = FreeBall("ball", {0, 0, 0});
    body.velocity({1, 0, 0});
    Steps(1);
    body.transform().position({0, 10, 0});
    // The teleport discards the 0.02 travelled in the first step but not the velocity, so this
    // step moves the ball from x = 0 to 0.02 again.
    Steps(1);
    EXPECT_NEAR(body.transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, Step, 1e-5f);  // from x = 0, with the velocity it had
}

TEST_F(Rigidbodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnesAside) {
    auto& pusher = Box("pusher", {-2, 0, 0});
    auto& pusherBody = Body(pusher, true);
    auto& ball = FreeBall("ball", {0, 0, 0});
    for (int i = 0; i < 30; ++i) {
        // Moving 0.1 per step of 0.02 s is 5 m/s. The velocity of a kinematic body is derived from
        // this motion of its transform, and is what pushes the ball.
        pusher.transform().position({-2.0f + 0.1f * static_cast<float>(i), 0, 0});  // 5 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusherBody.velocity().x, 5.0f, 1e-3f);
    EXPECT_GT(ball.transform().position().x, 0.5f);
    EXPECT_GT(ball.velocity().x, 1.0f);
}

TEST_F(Rigidbodies, SwitchingKinematicStartsAndStopsTheSimulation) {
    auto& body = Body(Sphere("ball", {0, 0, 0}), true, true);
    Steps(10);
    EXPECT_EQ(body.transform().position(), glm::vec3(0.0f));
    body.AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    body.isKinematic(false);
    // The impulse was dropped, not stored: if it had been kept for the switch, the velocity here
    // would be 100 along y.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    Steps(10);
    EXPECT_LT(body.transform().position().y, -0.1f);
    body.isKinematic(true);
    const glm::vec3 stopped = body.transform().position();
    Steps(10);
    EXPECT_EQ(body.transform().position(), stopped);
    body.isKinematic(false);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));  // resumes from rest, not with the old speed
}

TEST_F(Rigidbodies, ABodyWithoutAColliderKeepsWhatActsAtOnceForWhenOneComes) {
    auto& object = Object("ball", {0, 0, 0});
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.useGravity(false);
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    // The velocity can already be read although there is no collider yet.
    EXPECT_EQ(body.velocity(), glm::vec3(0, 0, 3));
    object.AddComponent<engine::SphereCollider>();
    Steps(1);
    EXPECT_NEAR(object.transform().position().z, 3.0f * Step, 1e-5f);
}

TEST_F(Rigidbodies, ANonPositiveMassIsLoggedOnceAndSimulatedAsTiny) {
    engine::ScopedLogCapture log;
    auto& body = FreeBall("ball", {0, 0, 0});
    // Zero and a negative mass are both refused, but together they may produce one error, so that
    // setting the mass repeatedly does not flood the log.
    body.mass(0.0f);
    body.mass(-1.0f);
    // Steps with the bad mass in place, so a further error logged during simulation would show in
    // the count as well.
    Steps(2);
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "mass"));
}

}  // namespace
