#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Instantiate.h"
#include "engine/time/World.h"

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class Transforms : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& parent = world.scene().CreateObject("parent");
    engine::SceneObject& child = world.scene().CreateObject("child");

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
    for (const glm::vec3 angles : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 0, 45)}) {
        child.transform().eulerAngles(angles);
        EXPECT_TRUE(Near(child.transform().eulerAngles(), angles)) << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST_F(Transforms, AParentCannotBecomeItsOwnDescendant) {
    child.transform().SetParent(&parent.transform());
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(Transforms, DestroyingAParentTakesItsChildren) {
    child.transform().SetParent(&parent.transform());
    const engine::Ref<engine::SceneObject> childRef = child;
    engine::Destroy(parent);
    EXPECT_TRUE(child.IsDestroyed());
    world.Step();
    EXPECT_FALSE(childRef);
}

}  // namespace
