#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/time/World.h"

namespace lookup_test {

class Plain : public engine::Component {};
class Moving : public engine::Behaviour {};
class Walking final : public Moving {};
class Driving final : public Moving {};
// A facet beside Component, reached by a cross-cast.
struct Scored {
    virtual ~Scored() = default;
    int score = 3;
};
// Component is not the first base: the behaviour lies at an offset inside the object.
class ScoredWalker final : public Scored, public engine::Behaviour {};

}  // namespace lookup_test

namespace {

using namespace lookup_test;

// Looking a component up by type finds it by its own class or any base, the same way on every ask
// (the answers per class are remembered), at the right address when Component is not the first
// base, and never a component of another branch.
TEST(ComponentLookup, FindsByClassOrBaseTheSameOnEveryAsk) {
    engine::World world;
    engine::SceneObject& first = world.scene().CreateObject("first");
    Plain& plain = first.AddComponent<Plain>();
    Driving& driving = first.AddComponent<Driving>();
    engine::SceneObject& second = world.scene().CreateObject("second");
    ScoredWalker& scored = second.AddComponent<ScoredWalker>();
    Walking& walking = second.AddComponent<Walking>();

    for (int ask = 0; ask < 3; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(first.GetComponent<Plain>(), &plain);
        EXPECT_EQ(first.GetComponent<Moving>(), &driving);
        EXPECT_EQ(first.GetComponent<Driving>(), &driving);
        EXPECT_EQ(first.GetComponent<Walking>(), nullptr);
        EXPECT_EQ(first.GetComponent<ScoredWalker>(), nullptr);
        EXPECT_EQ(first.GetComponent<Scored>(), nullptr);
        EXPECT_EQ(first.GetComponent<engine::Behaviour>(), &driving);

        EXPECT_EQ(second.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(second.GetComponent<ScoredWalker>(), &scored);
        EXPECT_EQ(second.GetComponent<engine::Behaviour>(), static_cast<engine::Behaviour*>(&scored));
        EXPECT_EQ(second.GetComponent<Moving>(), &walking);
        EXPECT_EQ(second.GetComponent<Walking>(), &walking);
        ASSERT_EQ(second.GetComponent<Scored>(), static_cast<Scored*>(&scored));
        EXPECT_EQ(second.GetComponent<Scored>()->score, 3);

        std::vector<engine::Behaviour*> behaviours;
        second.GetComponents(behaviours);
        EXPECT_EQ(behaviours, (std::vector<engine::Behaviour*>{&scored, &walking}));
        std::vector<Moving*> moving;
        first.GetComponents(moving);
        second.GetComponents(moving);
        EXPECT_EQ(moving, (std::vector<Moving*>{&driving, &walking}));
    }
}

}  // namespace
