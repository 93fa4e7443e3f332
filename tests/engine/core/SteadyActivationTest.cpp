// Activation changes made from activation hooks nest; the scene's lists for them are made up front,
// so that a deeper nesting than play has seen so far allocates nothing.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

// Takes another object out of play and back in from its own OnEnable: that activation runs one
// level deeper than this one.
class Relay final : public engine::Behaviour {
public:
    engine::SceneObject* next = nullptr;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (!next) return;
        next->SetActive(false);
        next->SetActive(true);
    }
};

TEST(SteadyActivation, NestedActivationFourDeepAllocatesNothing) {
    engine::World world;
    std::array<Relay*, 4> relays{};
    for (std::size_t i = 0; i < relays.size(); ++i) {
        relays[i] = &world.scene().CreateObject("relay").AddComponent<Relay>();
    }
    world.Step();
    // Warm: each object has been taken out and brought back on its own, one level deep.
    for (Relay* relay : relays) {
        relay->sceneObject().SetActive(false);
        relay->sceneObject().SetActive(true);
    }
    world.Step();
    for (std::size_t i = 0; i + 1 < relays.size(); ++i) relays[i]->next = &relays[i + 1]->sceneObject();

    const std::size_t before = testkit::AllocationCount();
    engine::SceneObject& first = relays.front()->sceneObject();
    first.SetActive(false);
    first.SetActive(true);  // four activations, each inside the one before
    const std::size_t allocations = testkit::AllocationCount() - before;

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(relays.back()->enables, 3);  // at the start, its own warm-up, and at the fourth level
}

}  // namespace
