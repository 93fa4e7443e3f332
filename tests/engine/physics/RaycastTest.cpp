/*
 * Casts rays into small scenes of boxes, spheres and capsules and checks which collider is
 * reported, at what distance, and how the maximum distance and the layer mask narrow the search.
 * The fixture places colliders in a world, and the static queries on Physics then read that world
 * without being handed it. Several tests query straight after a change with no physics step in
 * between, so a query has to pick up pending changes itself. The last test counts how many
 * colliders such a pick-up touches. Two plain tests cover the arithmetic of Ray and Plane, which
 * need no world.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using physics_test::PhysicsFixture;

// Slack for distances and normals that come back from the physics queries; the plane tests, which
// are plain arithmetic, use tighter limits of their own.
constexpr float Tolerance = 2e-3f;
// The shared ray starts at the origin, so for a unit box centred on the z axis the expected
// distance is its z minus 0.5.
const Ray AlongZ({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

class Raycasts : public PhysicsFixture {};

TEST_F(Raycasts, NearestHitComesFirstWithItsPointNormalAndDistance) {
    // Created out of order, far before near, so that a result sorted by creation instead of
    // distance would fail below.
    auto& far = Box("far", {0, 0, 15});
    auto& near = Box("near", {0, 0, 5});
    Box("middle", {0, 0, 10});
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ, 100.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider.Get(), &near);
    EXPECT_EQ(hit.transform(), &near.transform());
    // The near box is centred at 5 with half a unit of depth, so its front face is at 4.5. The
    // normal on that face points back at the ray's origin, hence -1 in z.
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);
    EXPECT_NEAR(hit.point.z, 4.5f, Tolerance);
    EXPECT_NEAR(hit.normal.z, -1.0f, Tolerance);

    std::vector<RaycastHit> all;
    // An ASSERT, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(Physics::RaycastAll(AlongZ, 100.0f, LayerMask::Everything(), all), 3);
    EXPECT_EQ(all[0].collider.Get(), &near);
    EXPECT_EQ(all[2].collider.Get(), &far);
    EXPECT_NEAR(all[1].distance, 9.5f, Tolerance);
}

TEST_F(Raycasts, AMissReportsNothingAndResetsTheHit) {
    Box("box", {0, 0, 5});
    RaycastHit hit;
    // Fills the hit first; otherwise the null checks after the miss would pass even if the miss
    // left the hit untouched.
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), 100.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})));  // no direction, no hit
}

TEST_F(Raycasts, TheMaskSelectsByTheLayerOfTheObjectHit) {
    // The names are registered before the table below is built, since GetMask is given layers by
    // name.
    engine::Layers::SetName(8, "Entity");
    engine::Layers::SetName(9, "GridBox");
    auto& item = Box("item", {0, 0, 5});
    item.sceneObject().layer(8);
    auto& cell = Box("cell", {0, 0, 10});
    cell.sceneObject().layer(9);

    struct Case {
        LayerMask mask;
        const engine::Collider* expected;
    };
    // The item stands in front of the cell, so a mask with both layers gives the item, while a
    // mask with GridBox alone has to look through the item to the cell behind it. Neither object
    // is left on the Default layer, so that mask finds nothing, and neither does an empty one.
    const Case cases[] = {
        {LayerMask::GetMask({"Entity"}), &item},
        {LayerMask::GetMask({"GridBox"}), &cell},
        {LayerMask::GetMask({"GridBox", "Entity"}), &item},
        {LayerMask::GetMask({"Default"}), nullptr},
        {LayerMask{}, nullptr},
        {LayerMask::Everything(), &item},
    };
    for (const Case& c : cases) {
        // A fresh hit per case, so a collider found by the previous mask cannot be mistaken for
        // this one's result.
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(AlongZ, 100.0f, c.mask, hit), c.expected != nullptr) << "mask " << c.mask.value;
        EXPECT_EQ(hit.collider.Get(), c.expected) << "mask " << c.mask.value;
    }
}

TEST_F(Raycasts, TriggersAreHitToo) {
    // The final argument makes this box a trigger. Its front face at 2.5 lies before the solid
    // one's at 5.5, so skipping triggers would report the solid box instead.
    auto& trigger = Box("trigger", {0, 0, 3}, glm::vec3(1.0f), true);
    Box("solid", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ, 100.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider.Get(), &trigger);
}

TEST_F(Raycasts, TheMaximumDistanceLimitsTheRay) {
    Box("box", {0, 0, 10});  // front face at 9.5
    struct Case {
        float maxDistance;
        bool hits;
    };
    // 9.4 and 9.6 bracket the front face at 9.5. Zero, negative and NaN lengths count as a miss
    // rather than as an unlimited ray.
    const Case cases[] = {{9.4f, false}, {9.6f, true}, {Physics::Infinity, true}, {0.0f, false}, {-5.0f, false},
                          {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::Raycast(AlongZ, c.maxDistance), c.hits) << "max distance " << c.maxDistance;
    }
}

TEST_F(Raycasts, DisabledCollidersAndInactiveObjectsAreNotHit) {
    auto& near = Box("near", {0, 0, 5});
    auto& far = Box("far", {0, 0, 10});
    RaycastHit hit;

    // Disabling the collider lets the ray through to the far box; deactivating the far object
    // afterwards leaves nothing in the way. Both take effect without a step.
    near.enabled(false);
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_EQ(hit.collider.Get(), &far);

    far.sceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(AlongZ, hit));

    near.enabled(true);
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_EQ(hit.collider.Get(), &near);
}

TEST_F(Raycasts, AColliderMovedByItsTransformIsHitWhereItNowIs) {
    auto& box = Box("box", {0, 0, 5});
    // Lets the physics take in the box at its first place, so that the move below has an old
    // position to replace.
    Steps(2);
    box.transform().position({3, 0, 5});  // no physics step in between
    EXPECT_FALSE(Physics::Raycast(AlongZ));
    EXPECT_TRUE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1})));

    // Moving the parent moves the child's collider too.
    auto& parent = Object("parent", {0, 0, 0});
    box.transform().SetParent(&parent.transform());
    // The parent stood at the origin when the box was attached, so the box is still at x = 3;
    // moving the parent by -3 brings it to x = 0, back on the ray.
    parent.transform().position({-3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider.Get(), &box);
}

TEST_F(Raycasts, CentreSizeAndScaleShapeTheBox) {
    auto& box = Box("box", {0, 0, 10}, {1, 1, 2});
    box.center({0, 0, -3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_NEAR(hit.distance, 6.0f, Tolerance);  // 10 - 3 - 1

    // The offset of -3 becomes -6 and the depth of 2 becomes 4, so half the depth is now 2.
    box.transform().localScale({1, 1, 2});  // the centre and the size both scale
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_NEAR(hit.distance, 2.0f, Tolerance);  // 10 - 6 - 2

    // Depth 1 scaled by 2 gives a half depth of 1, and the scaled centre stays at z = 4: 10 - 6 -
    // 1 = 3.
    box.size({1, 1, 1});  // a field change is seen by the next query too
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_NEAR(hit.distance, 3.0f, Tolerance);
}

TEST_F(Raycasts, SpheresAndCapsulesHaveTheirOwnShapes) {
    Sphere("sphere", {0, 0, 10}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ, hit));
    EXPECT_NEAR(hit.distance, 9.0f, Tolerance);

    // Placed behind the origin, so rays along -z meet the capsule and the sphere at z = 10 stays
    // out of the way.
    auto& capsule = Object("capsule", {0, 0, -10}).AddComponent<engine::CapsuleCollider>();
    capsule.radius(0.5f);
    // The height includes the round ends: with radius 0.5 the cap centres sit 1.5 from the middle
    // and the tips at 2.
    capsule.height(4.0f);
    capsule.direction(0);  // lying along x: reaches from x = -2 to 2
    const glm::vec3 back(0, 0, -1);
    EXPECT_TRUE(Physics::Raycast(Ray({1.6f, 0, 0}, back), hit));
    // x = 1.6 is 0.1 past the cap's centre at 1.5, where the surface bulges by sqrt(0.25 - 0.01),
    // about 0.49, so the hit is near 9.51. A flat end or a box would give 9.5.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.25f - 0.1f * 0.1f), Tolerance);  // on the round cap
    EXPECT_FALSE(Physics::Raycast(Ray({2.2f, 0, 0}, back)));

    capsule.direction(1);  // now upright: x = 1.6 is beside it
    EXPECT_FALSE(Physics::Raycast(Ray({1.6f, 0, 0}, back)));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 1.6f, 0}, back)));
}

TEST(RaycastsWithoutPhysics, AWorldWithoutCollidersHasNothingToHit) {
    // A bare world instead of the fixture, so that a PhysicsWorld found afterwards could have come
    // only from the query.
    engine::World world;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(AlongZ, 100.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(world.GetSystem<engine::PhysicsWorld>(), nullptr);  // a query adds no physics
}

TEST(Rays, KeepTheirDirectionNormalised) {
    const Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(ray.direction(), glm::vec3(0, 0, 1));
    // Two units along the normalised direction: z = 3 + 2 = 5. With the raw direction of length 5
    // it would be 13.
    EXPECT_EQ(ray.GetPoint(2.0f), glm::vec3(1, 2, 5));
}

TEST(Planes, RaycastReportsWhereARayMeetsThePlaneInFrontOfIt) {
    const engine::Plane ground({0, 1, 0}, glm::vec3(0, 2, 0));  // y = 2
    struct Case {
        const char* name;
        Ray ray;
        bool meets;
        float enter;
    };
    // The plane can be met from either side. On a miss the signed distance is still expected: -5
    // when the plane lies behind the ray, and 0 when the ray is parallel or starts on the plane.
    const Case cases[] = {
        {"straight down", Ray({0, 7, 0}, {0, -1, 0}), true, 5.0f},
        {"at 45 degrees", Ray({0, 7, 0}, {1, -1, 0}), true, 5.0f * std::sqrt(2.0f)},
        {"from below, up", Ray({0, -3, 0}, {0, 1, 0}), true, 5.0f},
        {"away from it", Ray({0, 7, 0}, {0, 1, 0}), false, -5.0f},
        {"parallel", Ray({0, 7, 0}, {1, 0, 0}), false, 0.0f},
        {"from on the plane", Ray({0, 2, 0}, {0, -1, 0}), false, 0.0f},
    };
    for (const Case& c : cases) {
        // A value no case expects, which shows that enter is written on a miss as well.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.meets) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.name;
    }
    EXPECT_NEAR(ground.GetDistanceToPoint({5, 3, 5}), 1.0f, 1e-6f);
    EXPECT_EQ(ground.ClosestPointOnPlane({5, 3, 5}), glm::vec3(5, 2, 5));
}

}  // namespace

namespace {

// The physics mirrors only what changed since its last look: a query with nothing moved touches no
// collider, and a move touches the moved colliders (those below a moved parent too), nothing else.
TEST_F(Raycasts, ASyncTouchesOnlyTheCollidersThatMovedOrChanged) {
    // Bystanders from x = 20 outwards, clear of the rays. They make a full resync obvious, as the
    // count would then exceed 40.
    for (int i = 0; i < 40; ++i) Box("still" + std::to_string(i), {20.0f + 2.0f * static_cast<float>(i), 0, 0});
    auto& parent = Object("parent", {0, 0, 0});
    std::vector<engine::BoxCollider*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(&Box("child" + std::to_string(i), {0, 0, 5.0f + 2.0f * static_cast<float>(i)}));
        children.back()->transform().SetParent(&parent.transform());
    }
    auto& grandchild = Box("grandchild", {0, 0, 20});
    grandchild.transform().SetParent(&children[2]->transform());
    Steps(1);
    engine::PhysicsWorld& physics = physicsWorld();

    EXPECT_TRUE(Physics::Raycast(AlongZ));
    EXPECT_EQ(physics.collidersSyncedLastTime(), 0u);  // nothing moved since the step

    children[0]->transform().position({0, 0, 4});
    EXPECT_TRUE(Physics::Raycast(AlongZ));
    EXPECT_EQ(physics.collidersSyncedLastTime(), 1u);

    // The parent has no collider of its own, so the count is 3 + 1 = 4. The boxes now span x = 0.5
    // to 1.5, which is why the ray at x = 0 misses.
    parent.transform().position({1, 0, 0});  // moves its three children and the grandchild
    EXPECT_FALSE(Physics::Raycast(AlongZ));
    EXPECT_EQ(physics.collidersSyncedLastTime(), 4u);
    // Starts at z = 19, past the three children, so the hit can only be the grandchild with its
    // front face at 19.5.
    EXPECT_TRUE(Physics::Raycast(Ray({1, 0, 19}, {0, 0, 1})));  // the grandchild, where it now is

    // Three wide and centred at x = 1, this box now spans -0.5 to 2.5 and reaches the ray at x =
    // 0.
    children[1]->size({3, 1, 1});  // a change of the collider itself, its transform still
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    EXPECT_EQ(physics.collidersSyncedLastTime(), 1u);

    (void)children[0]->transform().position();  // read by someone else in between: still synced once
    // Local to the parent at x = 1, so the world position becomes (1, 0, 30). Reading the position
    // before and after must neither hide the change from the physics nor count it twice.
    children[0]->transform().localPosition({0, 0, 30});
    (void)children[0]->transform().position();
    // From z = 3 the ray reaches z = 5: enough for the old front face at 3.5, but short of the
    // next child's at 6.5.
    EXPECT_FALSE(Physics::Raycast(Ray({1, 0, 3}, {0, 0, 1}), 2.0f));  // where it was
    EXPECT_EQ(physics.collidersSyncedLastTime(), 1u);
    EXPECT_TRUE(Physics::Raycast(Ray({1, 0, 27}, {0, 0, 1}), 5.0f));
}

}  // namespace
