#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"
#include "game/enemies/EnemyGfx.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/Ragdoll.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "testkit/EnemyScene.h"

namespace enemies_test {

// The enemy scene as a fixture: vehicles bought and dropped on lanes through the pointer, zombies
// taken from their pools, and every death event and level end written down.
class EnemyFixture : public ::testing::Test, protected testkit::EnemyScene {
protected:
    static constexpr int FixtureSeed = 2024;

    struct Death {
        engine::Ref<game::EnemyCombatBehaviour> enemy;
        bool killedByTower = false;
    };

    explicit EnemyFixture(Sizes sizes = {}) : EnemyScene(sizes) {
        // The shared source starts from entropy; seeded, every run draws the same shifts, offsets
        // and deaths.
        engine::Random::InitState(FixtureSeed);
        game::EnemyCombatBehaviour::OnDeathEvent.Add([this](game::EnemyCombatBehaviour& enemy, bool byTower) {
            deaths.push_back({engine::Ref<game::EnemyCombatBehaviour>(enemy), byTower});
        });
        gameManager->OnLevelFinished.Add([this](bool won) { finishes.push_back(won); });
    }

    // Drags a vehicle from the board onto lane `lane`, where it starts its run up the lane.
    game::Entity_Vehicle& DropOnLane(game::Entity_Vehicle& vehicle, int lane = 0) {
        script->Drag(ScreenOf(vehicle), LanePoint(lane), 4);
        world.StepFrames(script->framesLeft());
        EXPECT_EQ(vehicle.sceneObject().tag(), "Vehicle") << "the vehicle did not take lane " << lane;
        return vehicle;
    }
    game::Entity_Vehicle& SendVehicle(int vehicleLevel, int lane = 0) { return DropOnLane(Buy(vehicleLevel), lane); }

    static game::Vehicle_Combat& CombatOf(const game::Entity_Vehicle& vehicle) {
        return *vehicle.GetComponent<game::Vehicle_Combat>();
    }
    static bool Pooled(const engine::Component& item) { return !item.sceneObject().activeSelf(); }
    static game::EnemyMovement& MovementOf(const game::EnemyCombatBehaviour& zombie) { return *zombie._movement; }
    static game::EnemyGfx& GfxOf(const game::EnemyCombatBehaviour& zombie) { return *zombie._enemyGfx; }
    static engine::Animator& AnimatorOf(const game::EnemyCombatBehaviour& zombie) { return *GfxOf(zombie).animator; }
    static bool HasPart(const game::EnemyCombatBehaviour& zombie, const std::string& key) {
        return GfxOf(zombie).bodyParts.at(key)->sceneObject().activeSelf();
    }
    // The keys of the parts a zombie has lost so far, in the order they broke off.
    static std::vector<std::string> SeveredKeys(const game::EnemyCombatBehaviour& zombie) {
        std::vector<std::string> keys;
        for (const auto& part : zombie.severedBodyParts) keys.push_back(part->type);
        return keys;
    }

    // Steps frames until `done` holds, at most `frames`; false when it never did.
    template <class Predicate>
    bool StepUntil(Predicate done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    // Lets the zombie finish its walk-in, so that it walks along its path.
    void WalkIn(const game::EnemyCombatBehaviour& zombie) {
        ASSERT_TRUE(StepUntil([&zombie] { return zombie._movement->OnPath(); })) << "the zombie never reached its path";
    }

    // Seeds the shared random source so that the next integer draw from {0, 1} is `wanted`: the
    // next death is then a ragdoll (1) or a burst (0).
    static void NextDeathDraws(int wanted) {
        for (int seed = 1; seed < 100; ++seed) {
            engine::RandomGenerator probe(static_cast<std::uint64_t>(seed));
            if (probe.Range(0, 2) != wanted) continue;
            engine::Random::InitState(seed);
            return;
        }
        FAIL() << "no seed draws " << wanted;
    }

    std::vector<Death> deaths;
    std::vector<bool> finishes;
};

}  // namespace enemies_test
