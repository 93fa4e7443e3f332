/*
 * Drives the enemy store through a scene: a store object is built with two zombie templates, then
 * zombies are taken out and sent back while the tests look at its idle lists, parents and active
 * flags. MakeStore does the wiring, and activating the object is what makes the configured
 * zombies, so the counts have to be in place before that. The tests cover filling up front, the
 * limit on a count, the order of reuse and a kind without a template.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/EnemyPoolManager.h"

namespace enemies_test {
namespace {

using game::EnemyType;

// The store, made in the scene with the shipped zombies as templates.
class EnemyStore : public EnemyFixture {
protected:
    // The object stays inactive while its fields are filled in, because the zombies are made from
    // _enemyDict and _initSpawn when it is activated; active from the start, the store would find
    // both empty.
    game::EnemyPoolManager& MakeStore(const game::EnemyInitSpawn& counts) {
        engine::SceneObject& object = world.scene().CreateObject("EnemyPoolManager");
        object.SetActive(false);
        object.transform().position({10.0f, 0.0f, 30.0f});
        auto& store = object.AddComponent<game::EnemyPoolManager>();
        engine::SceneObject& parent = world.scene().CreateObject("Idle", &object.transform());
        // The offset puts the idle parent at (10, -5, 30), away from the store at (10, 0, 30), so
        // a test can tell which of the two a zombie was placed at.
        parent.transform().localPosition({0.0f, -5.0f, 0.0f});
        store.parent = parent;
        store._enemyDict[EnemyType::Zombie_1] = zombieTemplates[0];
        store._enemyDict[EnemyType::Zombie_2] = zombieTemplates[1];
        store._initSpawn = counts;
        object.SetActive(true);
        return store;
    }
    // A kind without a list and a kind with an empty list both give 0; a test that needs to tell
    // them apart asks _poolObjects itself.
    static std::size_t Idle(const game::EnemyPoolManager& store, EnemyType type) {
        const auto found = store._poolObjects.find(type);
        return found == store._poolObjects.end() ? 0 : found->second.size();
    }
};

TEST_F(EnemyStore, MakesTheConfiguredZombiesInactiveUnderItsParentAndNothingForACountOfZero) {
    game::EnemyPoolManager& store = MakeStore({{EnemyType::Zombie_1, 3}, {EnemyType::Zombie_2, 0}});
    EXPECT_EQ(Idle(store, EnemyType::Zombie_1), 3u);
    EXPECT_FALSE(store._poolObjects.contains(EnemyType::Zombie_2)) << "a count of 0 adds no list";
    for (const auto& zombie : store._poolObjects.at(EnemyType::Zombie_1)) {
        EXPECT_FALSE(zombie->sceneObject().activeSelf());
        EXPECT_EQ(zombie->transform().parent(), &store.parent->transform());
        EXPECT_EQ(zombie->transform().localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(zombie->sceneObject().name(), "Zombie_1");
    }
}

// The store makes zombies up front as pools do, within the same limits (PoolLimits).
TEST_F(EnemyStore, ACountOverThePoolLimitIsRefusedAndTheOthersStillMade) {
    engine::ScopedLogCapture log;
    game::EnemyPoolManager& store = MakeStore({{EnemyType::Zombie_1, 2147483647}, {EnemyType::Zombie_2, 2}});
    EXPECT_TRUE(log.Contains(engine::LogKind::Error,
                             "EnemyPoolManager._initSpawn[Zombie_1]: is 2147483647: a pool makes at most 1000 "
                             "objects up front, so it is built empty"));
    EXPECT_EQ(Idle(store, EnemyType::Zombie_1), 0u);
    EXPECT_EQ(Idle(store, EnemyType::Zombie_2), 2u);
}

TEST_F(EnemyStore, HandsOutTheLastSentBackFirstActiveAtTheSceneRoot) {
    game::EnemyPoolManager& store = MakeStore({});
    game::EnemyCombatBehaviour* a = store.GetEnemy(EnemyType::Zombie_2);
    game::EnemyCombatBehaviour* b = store.GetEnemy(EnemyType::Zombie_2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Made fresh at the store's position while none is idle.
    EXPECT_EQ(a->transform().position(), glm::vec3(10.0f, 0.0f, 30.0f));
    EXPECT_TRUE(a->sceneObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr);

    // a goes back before b, so b is the first to come out again: the idle list works as a stack.
    store.SendToPool(*a);
    store.SendToPool(*b);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_EQ(a->transform().position(), store.parent->transform().position());
    EXPECT_EQ(store.GetEnemy(EnemyType::Zombie_2), b);
    EXPECT_EQ(store.GetEnemy(EnemyType::Zombie_2), a);
    EXPECT_EQ(Idle(store, EnemyType::Zombie_2), 0u);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_TRUE(b->isAlive) << "taken out, it went through its enable reset";
}

TEST_F(EnemyStore, AKindWithoutATemplateIsReportedAndHandsOutNothing) {
    game::EnemyPoolManager& store = MakeStore({});
    // Opened after MakeStore, so the count below covers the two GetEnemy calls and nothing from
    // the setup.
    engine::ScopedLogCapture log;
    EXPECT_EQ(store.GetEnemy(EnemyType::Zombie_4), nullptr);
    EXPECT_EQ(store.GetEnemy(EnemyType::Zombie_4), nullptr);
    EXPECT_EQ(log.Count(), 1u) << "reported once";
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "no template for Zombie_4"));
}

}  // namespace
}  // namespace enemies_test
