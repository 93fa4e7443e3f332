// Scene objects, components and data assets live in the object arena: objects of one size made one
// after another lie one after another, a freed slot is used again, a world made again reserves
// nothing more, and sanitizer builds still catch a use after removal.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/SceneObject.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

// Sizes of their own, so that no other object in the test program shares their slots.
template <std::size_t Bytes>
class Padded final : public engine::Object {
public:
    std::array<char, Bytes> payload{};
};

class alignas(64) OverAligned final : public engine::Object {
public:
    std::array<char, 100> payload{};
};

class Walker final : public engine::Behaviour {
public:
    void OnUpdate() override { ++steps; }
    int steps = 0;
};

std::uintptr_t AddressOf(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

TEST(ObjectArena, ObjectsOfOneSizeMadeInARowLieAtAnEvenStride) {
    using Item = Padded<600>;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 24; ++i) items.push_back(std::make_unique<Item>());
    // A new chunk may start once, between two of them; every other pair is one stride apart.
    int strides = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (AddressOf(items[i].get()) == AddressOf(items[i - 1].get()) + engine::ObjectArena::StrideOf(sizeof(Item))) {
            ++strides;
        }
    }
    EXPECT_GE(strides, static_cast<int>(items.size()) - 2);
    for (const auto& item : items) EXPECT_EQ(AddressOf(item.get()) % alignof(std::max_align_t), 0u);
}

TEST(ObjectArena, ObjectsComeFromChunksNotFromOneAllocationEach) {
    constexpr std::size_t Count = 60;
    std::vector<std::unique_ptr<engine::Object>> items;
    items.reserve(Count);
    // The handle table grows to hold them all first: only the arena's own allocations are counted.
    for (std::size_t i = 0; i < Count; ++i) items.push_back(std::make_unique<Padded<200>>());
    items.clear();
    const std::size_t slotsBefore = engine::ObjectArena::SlotsInUse();
    const std::size_t before = testkit::AllocationCount();
    for (std::size_t i = 0; i < Count; ++i) items.push_back(std::make_unique<Padded<216>>());
    // 60 objects of 240 bytes (256 with a sanitizer build's gaps) take one 16 KB chunk.
    EXPECT_EQ(testkit::AllocationCount() - before, 1u);
    EXPECT_EQ(engine::ObjectArena::SlotsInUse() - slotsBefore, Count);
    items.clear();
    EXPECT_EQ(engine::ObjectArena::SlotsInUse(), slotsBefore);
}

TEST(ObjectArena, AFreedSlotIsHandedOutAgain) {
    using Item = Padded<312>;
    auto first = std::make_unique<Item>();
    const std::uintptr_t freed = AddressOf(first.get());
    first.reset();
    std::vector<std::unique_ptr<Item>> later;
    for (std::size_t i = 0; i <= engine::ObjectArena::HeldBackSlots; ++i) later.push_back(std::make_unique<Item>());
    // Normal builds reuse the slot at once; sanitizer builds only once enough others have been
    // freed after it (none here), so there it is not reused yet.
    const bool reused = AddressOf(later.front().get()) == freed;
    EXPECT_EQ(reused, engine::ObjectArena::HeldBackSlots == 0);
}

TEST(ObjectArena, LargeAndOverAlignedObjectsComeFromTheHeap) {
    const std::size_t slots = engine::ObjectArena::SlotsInUse();
    auto large = std::make_unique<Padded<engine::ObjectArena::LargestPooled + 8>>();
    auto aligned = std::make_unique<OverAligned>();
    EXPECT_EQ(engine::ObjectArena::SlotsInUse(), slots);
    EXPECT_EQ(AddressOf(aligned.get()) % 64, 0u);
    large->payload.back() = 1;
    aligned->payload.back() = 1;
}

// A level that ends leaves its slots for the next one: the same scene made again, after the first
// is gone, fits in what the first reserved.
TEST(ObjectArena, AWorldMadeAgainReservesNothingMore) {
    const auto playAWorld = [] {
        engine::World world;
        for (int i = 0; i < 300; ++i) {
            engine::SceneObject& object = world.scene().CreateObject("walker");
            object.AddComponent<Walker>();
            engine::SceneObject& child = world.scene().CreateObject("wheel");
            child.transform().SetParent(&object.transform());
        }
        world.StepFrames(3);
        return world.scene().objects().size();
    };
    const std::size_t slots = engine::ObjectArena::SlotsInUse();
    EXPECT_EQ(playAWorld(), 600u);
    const std::size_t reserved = engine::ObjectArena::ReservedBytes();
    EXPECT_EQ(engine::ObjectArena::SlotsInUse(), slots);
    EXPECT_EQ(playAWorld(), 600u);
    EXPECT_EQ(engine::ObjectArena::ReservedBytes(), reserved);
    EXPECT_EQ(engine::ObjectArena::SlotsInUse(), slots);
}

#ifdef CRUSHLANE_ARENA_POISONS
TEST(ObjectArenaDeathTest, SanitizerBuildsCatchAUseAfterRemoval) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* item = new Padded<88>();
    volatile char* payload = item->payload.data();
    delete item;
    EXPECT_DEATH(payload[0] = 1, "use-after-poison");
}

TEST(ObjectArenaDeathTest, SanitizerBuildsCatchAnOverrunIntoTheNextSlot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto first = std::make_unique<Padded<96>>();
    auto second = std::make_unique<Padded<96>>();
    // Just past the first object's slot: the gap before the second.
    volatile char* gap = reinterpret_cast<char*>(first.get()) +
                         (engine::ObjectArena::StrideOf(sizeof(Padded<96>)) - engine::ObjectArena::GapBytes);
    EXPECT_DEATH(*gap = 1, "use-after-poison");
    second->payload[0] = 1;
}
#endif

}  // namespace
