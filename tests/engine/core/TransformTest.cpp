/*
 * Checks how transforms turn local values into world placements and back, and when cached world
 * values are refreshed. The first group uses one turned and scaled parent whose results can be
 * worked out by hand. The second group compares cached reads with a plain recomputation up the
 * parent chain, and follows the dirty flags and change stamps that a move leaves on a subtree.
 * Reads matter as much as writes there: reading a world value cleans its cache, so many tests read
 * a node first to prove that a later change still reaches it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/time/World.h"

namespace {

// The tolerance is absolute and applies to each component on its own, which suits the small
// coordinates used here.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class Transforms : public ::testing::Test {
protected:
    // Must stay declared before the two references, whose initialisers create objects in it.
    engine::World world;
    engine::SceneObject& parent = world.scene().CreateObject("parent");
    engine::SceneObject& child = world.scene().CreateObject("child");

    // Both objects are still roots here, so these world positions are their local positions too.
    // The tests that attach the child start from that.
    void SetUp() override {
        parent.transform().position({10, 0, 0});
        parent.transform().eulerAngles({0, 90, 0});
        parent.transform().localScale({2, 2, 2});
        child.transform().position({10, 0, 5});
    }
};

TEST_F(Transforms, SetParentKeepsTheWorldPlacementByDefault) {
    child.transform().SetParent(&parent.transform());
    EXPECT_TRUE(Near(child.transform().position(), {10, 0, 5}));
    // The child lies 5 along world +z from the parent. The parent's quarter turn maps local -x to
    // world +z, and its scale of 2 halves the distance, which gives -2.5 on x.
    EXPECT_TRUE(Near(child.transform().localPosition(), {-2.5f, 0, 0}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {1, 1, 1}));
}

TEST_F(Transforms, SetParentWithoutKeepingTreatsThePlacementAsLocal) {
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(Near(child.transform().localPosition(), {10, 0, 5}));
    // Turned a quarter to the right and doubled: local +z becomes world +x.
    EXPECT_TRUE(Near(child.transform().position(), {20, 0, -20}));
}

TEST_F(Transforms, ForwardFollowsTheYaw) {
    EXPECT_TRUE(Near(parent.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(parent.transform().right(), {0, 0, -1}));
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    // The angles must come back in the form they were given: 270 may not return as -90, although
    // both mean the same turn. A pitch of 80 comes close to the 90 degrees where yaw and roll can
    // no longer be told apart.
    for (const glm::vec3 angles : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 0, 45)}) {
        child.transform().eulerAngles(angles);
        EXPECT_TRUE(Near(child.transform().eulerAngles(), angles)) << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST_F(Transforms, AParentCannotBecomeItsOwnDescendant) {
    child.transform().SetParent(&parent.transform());
    // This would close a loop in the hierarchy. The call leaves both links as they were, so the
    // parent remains a root.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(Transforms, DestroyingAParentTakesItsChildren) {
    child.transform().SetParent(&parent.transform());
    const engine::Ref<engine::SceneObject> childRef = child;
    engine::Destroy(parent);
    // The child counts as destroyed at once, before any step. After the step only the Ref is
    // asked, since it can tell that its object is gone while the plain reference cannot.
    EXPECT_TRUE(child.IsDestroyed());
    world.Step();
    EXPECT_FALSE(childRef);
}

}  // namespace

namespace {

// The world placement worked out from the local values up the chain, without any cache.
struct Reference {
    // The defaults are the identity placement, which is what a transform without a parent is
    // combined with.
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Recurses to the root first and then applies each local value on the way back down. It reads
// local values and parent links only, so a stale world cache cannot leak into the expected result.
Reference FromLocals(const engine::Transform& transform) {
    Reference above;
    if (transform.parent()) above = FromLocals(*transform.parent());
    // The rightmost factor acts first: a point is scaled, then turned, then moved. Another order
    // would let the scale or the turn change the translation.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                            glm::mat4_cast(transform.localRotation()) * glm::scale(glm::mat4(1.0f), transform.localScale());
    // Rotation and scale are carried beside the matrix instead of being taken out of it, because
    // uneven scales under turned parents shear the matrix and it no longer splits cleanly.
    return {above.matrix * local, glm::normalize(above.rotation * transform.localRotation()),
            above.scale * transform.localScale()};
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// World placements are cached and marked dirty down the subtree when a local value changes: after
// any sequence of moves, reparentings and reads, every cached value equals the one worked out from
// the local values.
TEST(TransformCache, CachedWorldPlacementsAlwaysMatchTheLocalValuesAfterAnyChanges) {
    engine::World world;
    std::vector<engine::Transform*> nodes;
    for (int i = 0; i < 8; ++i) nodes.push_back(&world.scene().CreateObject("n" + std::to_string(i)).transform());
    // A small tree: 0 > 1 > 2 > 3, 0 > 4, 4 > 5, 6 > 7.
    const int parents[8] = {-1, 0, 1, 2, 0, 4, -1, 6};
    for (int i = 0; i < 8; ++i) {
        // Parents are attached without keeping the world placement, so the local values stay
        // untouched.
        if (parents[i] >= 0) nodes[i]->SetParent(nodes[parents[i]], false);
    }
    // A fixed seed repeats the same run, so the step number in a failure message can be looked up
    // again.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps around by definition. The low bits of such a generator repeat
        // after short periods, so they are shifted out before the remainders below are taken.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Gives -1 to 1 in steps of 0.001: a remainder of 500 becomes 0.5 - 1 = -0.5.
    const auto unit = [&next] { return static_cast<float>(next() % 2001) / 1000.0f - 1.0f; };
    for (int step = 0; step < 400; ++step) {
        engine::Transform& node = *nodes[next() % nodes.size()];
        switch (next() % 8) {
            case 0: node.localPosition({unit() * 5, unit() * 5, unit() * 5}); break;
            case 1: node.localRotation(engine::QuatFromEuler({unit() * 180, unit() * 180, unit() * 180})); break;
            // Each factor stays between 0.5 and 1.5. A scale of zero could not be undone when a
            // world position is turned into a local one.
            case 2: node.localScale({1.0f + unit() * 0.5f, 1.0f + unit() * 0.5f, 1.0f + unit() * 0.5f}); break;
            case 3: node.position({unit() * 5, unit() * 5, unit() * 5}); break;
            case 4: node.rotation(engine::QuatFromEuler({0, unit() * 180, 0})); break;
            case 5: {
                engine::Transform* other = nodes[next() % nodes.size()];
                // Choosing the node itself or something below it would form a loop, so the node
                // becomes a root instead. The last argument switches at random between keeping the
                // world placement and keeping the local one.
                node.SetParent(other == &node || other->IsChildOf(node) ? nullptr : other, next() % 2 == 0);
                break;
            }
            case 6:
                node.SetPositionAndRotation({unit() * 5, unit() * 5, unit() * 5},
                                            engine::QuatFromEuler({unit() * 90, unit() * 180, 0}));
                break;
            default: break;  // a read only
        }
        // Read a few nodes (in no particular order) so that some caches are clean and some are not.
        for (int reads = 0; reads < 3; ++reads) {
            const engine::Transform& read = *nodes[next() % nodes.size()];
            const Reference expected = FromLocals(read);
            // Column 3 of a glm matrix holds the translation, which is the world position.
            ASSERT_TRUE(Near(read.position(), glm::vec3(expected.matrix[3]))) << "step " << step;
            ASSERT_TRUE(SameRotation(read.rotation(), expected.rotation)) << "step " << step;
            ASSERT_TRUE(Near(read.lossyScale(), expected.scale)) << "step " << step;
        }
    }
    // The random reads may have missed some nodes since their last change, so each one is compared
    // once more at the end.
    for (const engine::Transform* node : nodes) {
        const Reference expected = FromLocals(*node);
        EXPECT_TRUE(Near(node->position(), glm::vec3(expected.matrix[3])));
        EXPECT_TRUE(SameRotation(node->rotation(), expected.rotation));
    }
}

TEST(TransformCache, AMoveStampsTheMovedTransformAndItsSubtreeOnly) {
    engine::World world;
    engine::Transform& root = world.scene().CreateObject("root").transform();
    engine::Transform& child = world.scene().CreateObject("child", &root).transform();
    engine::Transform& grandchild = world.scene().CreateObject("grandchild", &child).transform();
    engine::Transform& other = world.scene().CreateObject("other").transform();
    (void)grandchild.position();
    (void)other.localToWorldMatrix();
    // Taken after the set-up, so a stamp above this value means a change made since. Comparing
    // stamps this way lets a reader notice a move without storing the placement.
    const std::uint64_t looked = engine::Transform::ChangeCount();
    EXPECT_FALSE(grandchild.IsWorldDirty());

    child.localPosition({1, 0, 0});
    EXPECT_GT(engine::Transform::ChangeCount(), looked);
    // The parent of the moved transform and the unrelated one keep their old stamps.
    EXPECT_LE(root.changeStamp(), looked);
    EXPECT_LE(other.changeStamp(), looked);
    EXPECT_GT(child.changeStamp(), looked);
    EXPECT_GT(grandchild.changeStamp(), looked);
    EXPECT_TRUE(grandchild.IsWorldDirty());
    // Reading works out the placement and cleans the flag again, which the next line checks.
    EXPECT_TRUE(Near(grandchild.position(), {1, 0, 0}));
    EXPECT_FALSE(grandchild.IsWorldDirty());
    EXPECT_FALSE(other.IsWorldDirty());
}

TEST(TransformCache, CopiesAndLoadedValuesAreSeenAtTheirNewPlaces) {
    engine::World world;
    engine::SceneObject& original = world.templates().CreateObject("original");
    engine::SceneObject& part = world.templates().CreateObject("part", &original.transform());
    part.transform().localPosition({0, 1, 0});
    (void)part.transform().position();  // the template's caches are clean
    engine::SceneObject& copy = world.scene().Instantiate(original, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    // Had the copy taken over the template's clean cache, the part would still be at (0, 1, 0).
    EXPECT_TRUE(Near(copy.transform().GetChild(0)->position(), {5, 1, 0}));
    // Written past the setters, as a loader or the inspector does, then marked.
    engine::FieldList fields;
    // The field list holds pointers to the transform's own members, so the write below changes the
    // local position without any setter noticing. The cast relies on the field named "position"
    // being a glm::vec3.
    copy.transform().Describe(fields);
    for (const auto& entry : fields.entries) {
        if (entry.name == "position") *static_cast<glm::vec3*>(entry.field.value) = {7, 0, 0};
    }
    // The child was read above and its cache is clean. Without this call nothing would tell it
    // that the parent's position has changed.
    copy.transform().MarkChanged();
    EXPECT_TRUE(Near(copy.transform().GetChild(0)->position(), {7, 1, 0}));
}

// Placing an object at once does exactly what setting its position and then its rotation does, under
// any parent.
TEST(TransformCache, SettingPositionAndRotationAtOnceEqualsSettingThemInTurn) {
    engine::World world;
    const struct {
        const char* name;
        glm::vec3 parentPosition;
        glm::vec3 parentDegrees;
        glm::vec3 parentScale;
        bool parented;
    } cases[] = {
        {"a root", {}, {}, {1, 1, 1}, false},
        {"under a plain parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"under a moved, turned and scaled parent", {3, -1, 7}, {10, 75, -20}, {2, 0.5f, 1.5f}, true},
    };
    const glm::vec3 where(1.25f, 2.5f, -3.75f);
    const glm::quat how = engine::QuatFromEuler({5, 140, 30});
    for (const auto& test : cases) {
        engine::Transform& parent = world.scene().CreateObject("parent").transform();
        parent.position(test.parentPosition);
        parent.eulerAngles(test.parentDegrees);
        parent.localScale(test.parentScale);
        engine::Transform& inTurn = world.scene().CreateObject("in turn", test.parented ? &parent : nullptr).transform();
        engine::Transform& atOnce = world.scene().CreateObject("at once", test.parented ? &parent : nullptr).transform();
        (void)atOnce.position();
        // atOnce has just been read and is clean, so its stamp must rise through its own call
        // further down.
        const std::uint64_t before = engine::Transform::ChangeCount();

        inTurn.position(where);
        inTurn.rotation(how);
        atOnce.SetPositionAndRotation(where, how);
        // Compared exactly, not with Near: both ways have to arrive at the same bits, even where
        // rounding is involved.
        EXPECT_EQ(atOnce.localPosition(), inTurn.localPosition()) << test.name;
        EXPECT_EQ(atOnce.localRotation(), inTurn.localRotation()) << test.name;
        EXPECT_EQ(atOnce.position(), inTurn.position()) << test.name;
        EXPECT_GT(atOnce.changeStamp(), before) << test.name;
    }
}

// A change stops where everything below is dirty already; whatever was read since (so is clean)
// is still reached, whether it came by a move of its own, a new parent, a copy or a removal of a
// sibling.
TEST(TransformCache, AChangeReachesEveryTransformReadSinceTheLastChange) {
    engine::World world;
    engine::Transform& lane = world.scene().CreateObject("lane").transform();
    engine::Transform& other = world.scene().CreateObject("other").transform();
    engine::Transform& kept = world.scene().CreateObject("kept", &lane).transform();
    engine::Transform& leaving = world.scene().CreateObject("leaving", &lane).transform();
    engine::Transform& removed = world.scene().CreateObject("removed", &lane).transform();
    engine::SceneObject& original = world.templates().CreateObject("original");
    world.templates().CreateObject("part", &original.transform()).transform().localPosition({0, 1, 0});

    (void)kept.position();
    (void)leaving.position();
    (void)removed.position();
    // The local position stays zero under the new parent. The read after it leaves the cache clean
    // there, so the later move of other has to reach it.
    leaving.SetParent(&other, false);
    (void)leaving.position();
    world.scene().Destroy(removed.sceneObject());
    // Lets the removal be carried out before the lane gets a new child and moves.
    world.Step();
    engine::Transform& copy = world.scene().Instantiate(original, &lane).transform();
    engine::Transform& copiedPart = *copy.GetChild(0);
    EXPECT_TRUE(Near(copiedPart.position(), {0, 1, 0}));

    // Both parents move before anything is read, so each child has to pick up its own parent's
    // move: leaving ends at z 9 and takes nothing from the lane's 5.
    lane.position({5, 0, 0});
    other.position({0, 0, 9});
    EXPECT_TRUE(Near(kept.position(), {5, 0, 0}));
    EXPECT_TRUE(Near(leaving.position(), {0, 0, 9}));
    EXPECT_TRUE(Near(copiedPart.position(), {5, 1, 0}));

    // Read again and moved again: the same transforms follow once more.
    lane.position({-5, 0, 0});
    // These reads clean both caches again, which sets up the next move.
    EXPECT_TRUE(Near(kept.position(), {-5, 0, 0}));
    EXPECT_TRUE(Near(copiedPart.position(), {-5, 1, 0}));
    lane.position({7, 0, 0});
    // Read in the opposite order from before, so neither result depends on the other having been
    // refreshed first.
    EXPECT_TRUE(Near(copiedPart.position(), {7, 1, 0}));
    EXPECT_TRUE(Near(kept.position(), {7, 0, 0}));
}

}  // namespace
