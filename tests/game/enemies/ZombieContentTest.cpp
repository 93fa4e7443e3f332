/*
 * Checks the zombie templates and the objects made from them. The first tests read the templates
 * and compare the kinds with each other; the middle ones take a zombie from SpawnZombie and look
 * at its name, fields and references, live and as dumped text. The last ones build a bare Spawner
 * in the scene, step the world for a set number of frames and count the clones as a difference,
 * because clones stay in the scene once made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "engine/assets/SceneWriter.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/Spawner.h"

namespace enemies_test {
namespace {

using game::EnemyType;

class ShippedZombies : public EnemyFixture {
protected:
    // Kinds count from 1 and the vector from 0, so Template(3) reads index 2. The caller keeps
    // kind within 1 to ZombieKinds; 0 would wrap round to a huge index.
    const game::EnemyCombatBehaviour& Template(int kind) const { return *zombieTemplates[static_cast<std::size_t>(kind - 1)]; }

    // A plain spawner of Zombie_1 over two lines at x = -4 and 4, z = 30, one clone a second.
    game::Spawner& PlainSpawner() {
        auto& plain = world.scene().CreateObject("Spawner").AddComponent<game::Spawner>();
        plain.enemy = Template(1).sceneObject();
        plain._coolDown = 1.0f;
        for (float x : {-4.0f, 4.0f}) {
            engine::SceneObject& line = world.scene().CreateObject("Line");
            line.transform().position({x, 0.0f, 30.0f});
            plain._lines.emplace_back(line);
        }
        return plain;
    }
    // Looks at scene roots alone and wants both the name and the combat component, so a zombie
    // parented under another object is not counted.
    int PlainClones() {
        int count = 0;
        for (engine::SceneObject* root : world.scene().Roots()) {
            if (root->name() == "Zombie_1" && root->GetComponent<game::EnemyCombatBehaviour>()) ++count;
        }
        return count;
    }
};

TEST_F(ShippedZombies, EachKindIsItsOwnTypeWithAllItsPartsAndTheBiggerOnesAreSlowerAndPayMore) {
    for (int kind = 1; kind <= ZombieKinds; ++kind) {
        const game::EnemyCombatBehaviour& zombie = Template(kind);
        SCOPED_TRACE("Zombie_" + std::to_string(kind));
        EXPECT_EQ(static_cast<int>(zombie.type), kind);
        EXPECT_EQ(zombie.sceneObject().name(), "Zombie_" + std::to_string(kind));
        EXPECT_FALSE(zombie._movement->enabled()) << "the walker waits for a path";
        for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
            EXPECT_TRUE(zombie._enemyGfx->bodyParts.contains(key)) << key;
        }
        const auto& states = zombie._enemyGfx->animator->states();
        for (const char* trigger : {"Dance", "Crawl", "SlowWalk"}) {
            EXPECT_NE(std::find(states.begin(), states.end(), trigger), states.end()) << trigger;
        }
        // The first kind has no smaller neighbour, and Template(0) would read outside the vector.
        // Comparing each later kind strictly with the one before it orders the whole range.
        if (kind == 1) continue;
        const game::EnemyCombatBehaviour& smaller = Template(kind - 1);
        EXPECT_GT(zombie.transform().localScale().x, smaller.transform().localScale().x);
        EXPECT_LT(zombie._movement->_speed, smaller._movement->_speed);
        EXPECT_GT(zombie.deathEarn, smaller.deathEarn);
    }
}

// What each kind wears over its clothes (on the head and the torso), so kinds read apart at a
// glance beside their clothes colour.
TEST_F(ShippedZombies, EachKindAboveTheFirstWearsSomethingNoOtherKindWears) {
    std::vector<std::set<std::string>> worn;
    for (int kind = 1; kind <= ZombieKinds; ++kind) {
        std::set<std::string> names;
        for (const char* key : {"head", "torse"}) {
            for (const engine::Transform* item : Template(kind)._enemyGfx->bodyParts.at(key)->transform().children()) {
                const std::string& name = item->sceneObject().name();
                // Inactive children are not seen in play and the shirt is part of the clothes, so
                // neither counts as something worn.
                if (item->sceneObject().activeSelf() && name != "Shirt") names.insert(name);
            }
        }
        worn.push_back(names);
    }
    EXPECT_TRUE(worn[0].empty()) << "the first kind wears its clothes only";
    for (std::size_t kind = 1; kind < worn.size(); ++kind) {
        SCOPED_TRACE("Zombie_" + std::to_string(kind + 1));
        // An empty set would pass the loop below without a single check, so it has to be ruled out
        // first.
        ASSERT_FALSE(worn[kind].empty());
        for (std::size_t other = 0; other < worn.size(); ++other) {
            if (other == kind) continue;
            for (const std::string& name : worn[kind]) EXPECT_FALSE(worn[other].contains(name)) << name;
        }
    }
}

TEST_F(ShippedZombies, APooledCloneKeepsTheTemplatesNameAndFieldsAndItsOwnParts) {
    const game::EnemyCombatBehaviour& original = Template(3);
    game::EnemyCombatBehaviour& clone = SpawnZombie(EnemyType::Zombie_3);
    EXPECT_NE(&clone, &original);
    EXPECT_EQ(clone.sceneObject().name(), "Zombie_3");
    EXPECT_EQ(clone.deathEarn, original.deathEarn);
    EXPECT_EQ(clone._destroyColor, original._destroyColor);
    EXPECT_FLOAT_EQ(clone._movement->_speed, original._movement->_speed);
    EXPECT_TRUE(clone._movement->sceneObject().transform().IsChildOf(clone.transform()) ||
                &clone._movement->sceneObject() == &clone.sceneObject());
    // A back reference still pointing at the template would pass the field checks above, as the
    // values are equal there, yet tie the clone's walker to an object that is not in play.
    EXPECT_EQ(clone._movement->_combatBehaviour.Get(), &clone);
    EXPECT_TRUE(clone._enemyGfx->transform().IsChildOf(clone.transform()));
    for (const auto& [key, renderer] : clone._enemyGfx->bodyParts) {
        EXPECT_TRUE(renderer->transform().IsChildOf(clone.transform())) << key;
    }
}

TEST_F(ShippedZombies, AZombieInPlayIsDumpedWithItsFieldsAndReferencesInsideItself) {
    game::EnemyCombatBehaviour& zombie = SpawnZombie(EnemyType::Zombie_2);
    engine::SceneWriter writer(assets.get());
    const std::string text = engine::SceneWriter::ToText(writer.WritePrefab(zombie.sceneObject()));
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(writer.problems().empty()) << writer.problems().front();
    EXPECT_NE(text.find("\"component\": \"EnemyCombatBehaviour\""), std::string::npos);
    EXPECT_NE(text.find("\"type\": \"Zombie_2\""), std::string::npos);
    EXPECT_NE(text.find("\"deathEarn\": " + std::to_string(zombie.deathEarn)), std::string::npos);
    EXPECT_NE(text.find("\"_enemyGfx\": \"#Model:EnemyGfx\""), std::string::npos);
    EXPECT_NE(text.find("\"m_PositionUnits\": \"Distance\""), std::string::npos);
}

// The plain spawner: a clone of its template at a random line every cool-down.
TEST_F(ShippedZombies, ThePlainSpawnerClonesItsTemplateAtOneOfItsLinesEveryCoolDown) {
    PlainSpawner();
    const int before = PlainClones();
    world.StepFrames(150);  // 2.5 s: at the first frame past 0, then past 1 and past 2 seconds
    EXPECT_EQ(PlainClones() - before, 3);
    for (engine::SceneObject* root : world.scene().Roots()) {
        if (root->name() != "Zombie_1" || root->transform().position().z != 30.0f) continue;
        EXPECT_TRUE(std::abs(root->transform().position().x) == 4.0f);
    }
}

// Its clones are never taken back, so it stops at its limit: a limit below 0 makes none and says so
// (as validate does), one above the zombie budget of a spawner is cut to it.
TEST_F(ShippedZombies, ThePlainSpawnerStopsAtItsLimit) {
    struct Case {
        int limit;
        int clones;  // in 6 s: without a limit, one at the first frame and one a second after
        bool refused;
    };
    for (const Case& c : {Case{2, 2, false}, Case{0, 0, false}, Case{-1, 0, true}, Case{10, 6, false}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        engine::ScopedLogCapture log;
        game::Spawner& plain = PlainSpawner();
        // The component is off while its limit changes and comes back on with the limit in place;
        // the log capture is already open by then to catch the error expected for -1.
        plain.enabled(false);
        plain._spawnLimit = c.limit;
        plain.enabled(true);
        // Clones of earlier rounds are still in the scene: the second round starts with the two
        // from the first.
        const int before = PlainClones();
        // 360 frames are 6 s, so limit 10 is not reached: clones come at about 0, 1, 2, 3, 4 and 5
        // s, which makes 6.
        world.StepFrames(360);
        EXPECT_EQ(PlainClones() - before, c.clones);
        EXPECT_EQ(plain.SpawnedCount(), c.clones);
        EXPECT_EQ(log.Contains(engine::LogKind::Error, "Spawner._spawnLimit: is -1: a spawner makes 0 clones or more"),
                  c.refused);
        // A spawner left running could add its clones to the next round's count.
        plain.sceneObject().SetActive(false);
    }
    // The largest int is cut to the budget of 5000, the refusal starts at 5001, and 5000 itself is
    // accepted; below 0 the limit becomes 0.
    EXPECT_EQ(game::Spawner::EffectiveLimit(2147483647), 5000);
    EXPECT_EQ(game::Spawner::RefuseSpawnLimit(5001),
              std::optional<std::string>("is 5001: a spawner makes at most 5000 clones, so it stops there"));
    EXPECT_EQ(game::Spawner::RefuseSpawnLimit(5000), std::nullopt);
    EXPECT_EQ(game::Spawner::EffectiveLimit(-7), 0);
}

}  // namespace
}  // namespace enemies_test
