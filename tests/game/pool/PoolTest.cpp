/*
 * Tests the plain Pool, which makes its own objects and hands out references to them. An object
 * moves between two lists: GetObject takes the oldest idle one, or makes one if none is idle, and
 * ReturnObjectToPool puts it at the back of the idle list. Numbering gives the records serials as
 * they are made, so the tests can read both the order and the number of objects made. Refusals are
 * seen through captured log errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/log/ScopedLogCapture.h"
#include "game/pool/Pool.h"

namespace {

using game::Pool::Pool;

struct Record {
    // Stays 0 in a pool without an initializer. Numbering increments before it assigns, so its
    // first record gets 1.
    int serial = 0;
    int uses = 0;
};

// Numbers every record in the order the pool makes it.
struct Numbering {
    int made = 0;
    // The returned function keeps a pointer to this Numbering, so the Numbering has to outlive
    // every use the pool makes of it. The tests declare it before the pool for that reason.
    Pool<Record>::Initializer Initializer() {
        return [this](Record& record) { record.serial = ++made; };
    }
};

std::vector<int> Serials(const std::vector<Record*>& records) {
    std::vector<int> serials;
    for (const Record* record : records) serials.push_back(record->serial);
    return serials;
}

TEST(PlainPool, MakesItsInitialObjectsUpFrontAndHandsThemOutOldestFirst) {
    Numbering numbering;
    Pool<Record> pool(3, numbering.Initializer());
    EXPECT_EQ(numbering.made, 3);
    EXPECT_EQ(Serials(pool.DeactiveObjects()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(pool.ActiveObjects().empty());
    EXPECT_EQ(pool.GetType(), std::type_index(typeid(Record)));

    EXPECT_EQ(pool.GetObject().serial, 1);
    EXPECT_EQ(pool.GetObject().serial, 2);
    EXPECT_EQ(Serials(pool.ActiveObjects()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Serials(pool.DeactiveObjects()), (std::vector<int>{3}));
}

TEST(PlainPool, GrowsByExactlyOneObjectPerRequestWhenNoneIsIdle) {
    Numbering numbering;
    // With a count of 0 nothing is made at construction, so the first request already takes the
    // growing path.
    Pool<Record> empty(0, numbering.Initializer());
    EXPECT_EQ(numbering.made, 0);
    EXPECT_EQ(empty.GetObject().serial, 1);  // made and handed out at once
    EXPECT_TRUE(empty.DeactiveObjects().empty());

    Numbering second;
    Pool<Record> pool(2, second.Initializer());
    pool.GetObject();
    pool.GetObject();
    EXPECT_EQ(pool.GetObject().serial, 3);
    EXPECT_EQ(second.made, 3);
    EXPECT_EQ(pool.ActiveObjects().size(), 3u);
}

// A pool that grows allocates only as it makes its new objects (counted apart as such): handing out
// and taking back, however many are out at once, never grows its lists.
TEST(PlainPool, GrowingAllocatesOnlyForTheNewObjects) {
    using Counter = engine::AllocationCounter;
    Pool<Record> pool(1, {});
    std::vector<Record*> out;
    // Reserved so that this list does not allocate inside the measured part: the largest round
    // holds 12 * 3 = 36 pointers.
    out.reserve(40);
    // Allocations marked as new objects are subtracted, which leaves those that growing the pool's
    // own lists would cause.
    const std::size_t before = Counter::Count() - Counter::Count(Counter::Allowance::NewObject);
    // The rounds take 12, 24 and 36 objects. The pool starts with 1 and grows in each round, since
    // a round needs more than the one before it left idle, and ends with 36 idle.
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 12 * round; ++i) out.push_back(&pool.GetObject());
        for (Record* record : out) pool.ReturnObjectToPool(*record);
        out.clear();
    }
    EXPECT_EQ(Counter::Count() - Counter::Count(Counter::Allowance::NewObject) - before, 0u);
    EXPECT_EQ(pool.DeactiveObjects().size(), 36u);
    EXPECT_TRUE(pool.ActiveObjects().empty());
}

TEST(PlainPool, WorksWithoutAnInitializer) {
    Pool<Record> pool(1, nullptr);
    Record& first = pool.GetObject();
    Record& second = pool.GetObject();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(pool.ActiveObjects(), (std::vector<Record*>{&first, &second}));
}

TEST(PlainPool, ObjectsGivenBackQueueBehindTheIdleOnes) {
    Numbering numbering;
    Pool<Record> pool(2, numbering.Initializer());
    Record& a = pool.GetObject();
    Record& b = pool.GetObject();
    pool.ReturnObjectToPool(a);
    pool.ReturnObjectToPool(b);
    EXPECT_EQ(&pool.GetObject(), &a);
    EXPECT_EQ(&pool.GetObject(), &b);

    // A newer idle object waits behind one that was idle before it.
    Numbering more;
    Pool<Record> queue(2, more.Initializer());
    Record& first = queue.GetObject();
    queue.ReturnObjectToPool(first);
    // Record 2 was idle all along, so it goes out before record 1, which has just come back.
    EXPECT_EQ(queue.GetObject().serial, 2);
    EXPECT_EQ(&queue.GetObject(), &first);
}

TEST(PlainPool, AnObjectGivenBackTwiceIsListedTwiceAndHandedOutTwice) {
    Numbering numbering;
    Pool<Record> pool(1, numbering.Initializer());
    Record& record = pool.GetObject();
    pool.ReturnObjectToPool(record);
    // The pool made this record, so the second return is accepted and adds a second listing. Both
    // requests below are then served from the idle list, and made stays at 1.
    pool.ReturnObjectToPool(record);
    EXPECT_EQ(pool.DeactiveObjects().size(), 2u);
    EXPECT_EQ(&pool.GetObject(), &record);
    EXPECT_EQ(&pool.GetObject(), &record);
    EXPECT_EQ(numbering.made, 1);
}

TEST(PlainPool, RefusesAnObjectItDidNotMake) {
    engine::ScopedLogCapture log;
    Pool<Record> pool(1, nullptr);
    Record stranger;
    pool.ReturnObjectToPool(stranger);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "did not make"));
    // The one idle object is the pool's own; the stranger was not added.
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);
    EXPECT_NE(&pool.GetObject(), &stranger);
}

TEST(PlainPool, SetObjectCountReservesRoomWithoutMakingObjects) {
    Numbering numbering;
    Pool<Record> pool(2, numbering.Initializer());
    Record& out = pool.GetObject();
    pool.SetObjectCount(16);
    EXPECT_GE(pool.ActiveObjects().capacity(), 16u);
    EXPECT_EQ(numbering.made, 2);
    ASSERT_EQ(pool.ActiveObjects().size(), 1u);
    EXPECT_EQ(pool.ActiveObjects()[0], &out);

    engine::ScopedLogCapture log;
    pool.GetObject();
    // Asking for less room than the objects out need is refused with an error, and both stay
    // listed as active.
    pool.SetObjectCount(1);  // two are out
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "below the number of its objects out"));
    EXPECT_EQ(pool.ActiveObjects().size(), 2u);
}

}  // namespace
