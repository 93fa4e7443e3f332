/*
 * Drives bought vehicles into zombies on a running level and checks what each hit does to both.
 * Most tests put a zombie on its path with WalkingZombie, send vehicles up the same lane with
 * HitWith or SendVehicle, then read the zombie's health, lost parts, walker and animator. Deaths
 * and level ends are read from the lists the fixture fills through its event handlers. A kill
 * draws its form from the shared random source, so a test that needs a burst or a ragdoll seeds
 * that source shortly before the fatal hit. Timed effects are checked by counting frames, 60 to a
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyFixture.h"
#include "game/level/LevelAdjustor.h"

namespace enemies_test {
namespace {

using game::EnemyType;

// Compares all four channels, alpha included, within 1e-4, because a fade reaches its end colour
// by arithmetic and may miss it by a rounding error. Colours that no fade has touched yet are
// compared with == instead.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// Starts play in its constructor, so a test body can spawn zombies and buy vehicles from its first
// line. Both helpers step the world, so time has passed when they return.
class EnemyHits : public EnemyFixture {
protected:
    EnemyHits() { Play(); }

    // A zombie walking down lane 0, on its path and not yet hit.
    game::EnemyCombatBehaviour& WalkingZombie(EnemyType type, int lane = 0) {
        game::EnemyCombatBehaviour& zombie = SpawnZombie(type, lane, 9.0f);
        // The ASSERT inside WalkIn returns from WalkIn alone, so a zombie that never reaches its
        // path marks the test as failed but is still handed back.
        WalkIn(zombie);
        return zombie;
    }
    // Sends a vehicle of `vehicleLevel` up the zombie's lane and steps until they have met.
    void HitWith(game::EnemyCombatBehaviour& zombie, int vehicleLevel, int lane = 0) {
        // Read before the vehicle is sent, because SendVehicle steps frames while it drags and
        // drops, and a contact in those frames would otherwise go unnoticed.
        const float health = zombie._healt;
        game::Entity_Vehicle& vehicle = SendVehicle(vehicleLevel, lane);
        // Any one sign of contact ends the wait: changed health, a dead zombie, or a vehicle that
        // left play. StepUntil tests this before its first step, so a hit during the drop adds no
        // further frame.
        ASSERT_TRUE(StepUntil([&] { return zombie._healt != health || !zombie.isAlive || Pooled(vehicle); }))
            << "the vehicle never reached the zombie";
    }
};

// A vehicle at least as strong as the zombie's health kills it and loses the zombie's type number.
struct KillCase {
    EnemyType zombie;
    int vehicleLevel;
    float vehicleHealthLeft;  // 0: the vehicle leaves play
};

// Each case gets a new fixture, so the death list starts empty and the single death counted below
// belongs to this case's zombie.
class Kills : public EnemyHits, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kills, KillTheZombieAndCostTheVehicleTheZombiesTypeNumber) {
    const KillCase& sample = GetParam();
    game::EnemyCombatBehaviour& zombie = WalkingZombie(sample.zombie);
    game::Entity_Vehicle& vehicle = SendVehicle(sample.vehicleLevel);
    ASSERT_TRUE(StepUntil([&] { return !zombie.isAlive; }));
    // Has to be an ASSERT, since the next lines index deaths[0] and an empty list would make that
    // undefined.
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].enemy.Get(), &zombie);
    EXPECT_FALSE(deaths[0].killedByTower);
    EXPECT_FALSE(zombie._mainCollider->enabled());
    EXPECT_FALSE(MovementOf(zombie).enabled());
    // The vehicle keeps its level minus the type number: level 4 against Zombie_2 leaves 4 - 2 = 2
    // and stays in play. Level 2 against Zombie_2 leaves 0, and the vehicle goes back to its pool.
    if (sample.vehicleHealthLeft > 0.0f) {
        EXPECT_FALSE(Pooled(vehicle));
        EXPECT_FLOAT_EQ(CombatOf(vehicle)._healt, sample.vehicleHealthLeft);
    } else {
        EXPECT_TRUE(Pooled(vehicle));
    }
    // One more second with the body still in the scene, in which a repeated contact could raise a
    // second death event.
    world.StepFrames(60);
    EXPECT_EQ(deaths.size(), 1u) << "a zombie dies once";
}

// A vehicle's health is its level (the shipped vehicles).
INSTANTIATE_TEST_SUITE_P(ByVehicleLevel, Kills,
                         ::testing::Values(KillCase{EnemyType::Zombie_1, 1, 0.0f}, KillCase{EnemyType::Zombie_1, 3, 2.0f},
                                           KillCase{EnemyType::Zombie_1, 5, 4.0f}, KillCase{EnemyType::Zombie_2, 2, 0.0f},
                                           KillCase{EnemyType::Zombie_2, 4, 2.0f}, KillCase{EnemyType::Zombie_3, 3, 0.0f},
                                           KillCase{EnemyType::Zombie_3, 5, 2.0f}, KillCase{EnemyType::Zombie_4, 4, 0.0f},
                                           KillCase{EnemyType::Zombie_4, 5, 1.0f}));

// Follows one zombie through health 3, 2, 1 and death, so each hit meets the state left by the one
// before. The walker and the animator must change along with the list of severed parts.
TEST_F(EnemyHits, AZombie3LosesItsLimbsToThreeLevel1VehiclesAndDiesAtTheThird) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_3);
    game::EnemyMovement& movement = MovementOf(zombie);
    const float speed = movement._speed;

    game::Entity_Vehicle& first = SendVehicle(1);
    ASSERT_TRUE(StepUntil([&] { return zombie._healt != 3.0f; }));
    EXPECT_TRUE(Pooled(first)) << "a weaker vehicle is destroyed";
    EXPECT_FLOAT_EQ(zombie._healt, 2.0f);
    EXPECT_EQ(SeveredKeys(zombie), (std::vector<std::string>{"leftArm", "rightLeg"}));
    EXPECT_FALSE(HasPart(zombie, "leftArm"));
    EXPECT_FALSE(HasPart(zombie, "rightLeg"));
    EXPECT_TRUE(HasPart(zombie, "leftLeg"));
    EXPECT_FLOAT_EQ(movement.m_Speed, speed / 3.0f);
    // The animator runs at 1 for a walking speed of 10, and slowing halves it, which gives speed /
    // 10 / 2 = speed / 20. The walk itself drops to a third, so the two ratios differ on purpose
    // here.
    EXPECT_FLOAT_EQ(AnimatorOf(zombie).speed(), speed / 20.0f);
    EXPECT_TRUE(zombie._damageEffect->activeSelf());
    EXPECT_TRUE(zombie._destroyEffect->activeSelf());
    // The speeds above are checked in the frame of the hit, but the animator state is read after
    // one more step, which gives the animator an update in which to change state.
    world.Step();
    EXPECT_TRUE(AnimatorOf(zombie).IsInState("SlowWalk"));

    game::Entity_Vehicle& second = SendVehicle(1);
    ASSERT_TRUE(StepUntil([&] { return zombie._healt != 2.0f; }));
    EXPECT_TRUE(Pooled(second));
    EXPECT_FLOAT_EQ(zombie._healt, 1.0f);
    // With 1 health left the parts to lose are leftLeg, rightLeg and leftArm. The last two went
    // with the first hit, so leftLeg alone is appended.
    EXPECT_EQ(SeveredKeys(zombie), (std::vector<std::string>{"leftArm", "rightLeg", "leftLeg"}))
        << "keys already gone are skipped";
    world.Step();
    EXPECT_TRUE(AnimatorOf(zombie).IsInState("Crawl"));
    EXPECT_TRUE(deaths.empty());

    game::Entity_Vehicle& third = SendVehicle(1);
    ASSERT_TRUE(StepUntil([&] { return !zombie.isAlive; }));
    EXPECT_TRUE(Pooled(third)) << "the vehicle loses 3 health, the zombie's type number, more than its 1";
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(EnemyHits, AZombie4KeepsOneHealthAgainstLevel3AndDiesToLevel4) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_4);
    HitWith(zombie, 3);
    // 4 - 3 = 1: a vehicle weaker than the zombie takes its own level off the zombie's health.
    EXPECT_FLOAT_EQ(zombie._healt, 1.0f);
    EXPECT_EQ(SeveredKeys(zombie), (std::vector<std::string>{"leftLeg", "rightLeg", "leftArm"}));
    EXPECT_FLOAT_EQ(MovementOf(zombie).m_Speed, MovementOf(zombie)._speed / 3.0f);
    EXPECT_TRUE(zombie.isAlive);

    // Killed with 1 health left, it still costs the vehicle its type number, 4.
    game::Entity_Vehicle& vehicle = SendVehicle(5);
    ASSERT_TRUE(StepUntil([&] { return !zombie.isAlive; }));
    // 5 - 4 = 1. Had the cost been the zombie's remaining health, the vehicle would have kept 5 -
    // 1 = 4.
    EXPECT_FLOAT_EQ(CombatOf(vehicle)._healt, 1.0f);

    game::EnemyCombatBehaviour& other = WalkingZombie(EnemyType::Zombie_4, 1);
    HitWith(other, 4, 1);
    EXPECT_FALSE(other.isAlive);
    // The list runs over the whole test, so it holds the first zombie's death as well as this one.
    EXPECT_EQ(deaths.size(), 2u);
}

// A surviving zombie's reaction by the health a hit leaves it with.
struct WoundCase {
    EnemyType zombie;
    int vehicleLevel;
    float healthLeft;
    std::vector<std::string> severed;
    // True expects m_Speed at a third of _speed; false expects the full _speed.
    bool slowed;
    // The name of the animator state expected one step after the hit.
    const char* state;
};

class Wounds : public EnemyHits, public ::testing::WithParamInterface<WoundCase> {};

TEST_P(Wounds, FollowTheHealthLeft) {
    const WoundCase& sample = GetParam();
    game::EnemyCombatBehaviour& zombie = WalkingZombie(sample.zombie);
    HitWith(zombie, sample.vehicleLevel);
    world.Step();
    EXPECT_FLOAT_EQ(zombie._healt, sample.healthLeft);
    EXPECT_EQ(SeveredKeys(zombie), sample.severed);
    const game::EnemyMovement& movement = MovementOf(zombie);
    // m_Speed is the speed the walker is using now, while _speed stays at the full value and so
    // serves as the reference.
    EXPECT_FLOAT_EQ(movement.m_Speed, sample.slowed ? movement._speed / 3.0f : movement._speed);
    EXPECT_TRUE(AnimatorOf(zombie).IsInState(sample.state)) << AnimatorOf(zombie).currentState();
    EXPECT_TRUE(deaths.empty());
}

// The health left decides the wound, not the type: Zombie_3 hit by level 1 and Zombie_4 hit by
// level 2 both end at 2 and lose the same parts. At 3 left the gait changes to SlowWalk while the
// walking speed stays full.
INSTANTIATE_TEST_SUITE_P(
    ByHealthLeft, Wounds,
    ::testing::Values(WoundCase{EnemyType::Zombie_2, 1, 1.0f, {"leftLeg", "rightLeg", "leftArm"}, true, "Crawl"},
                      WoundCase{EnemyType::Zombie_3, 1, 2.0f, {"leftArm", "rightLeg"}, true, "SlowWalk"},
                      WoundCase{EnemyType::Zombie_4, 1, 3.0f, {"rightLeg"}, false, "SlowWalk"},
                      WoundCase{EnemyType::Zombie_4, 2, 2.0f, {"leftArm", "rightLeg"}, true, "SlowWalk"}));

TEST_F(EnemyHits, ABurstAfterThreeLostPartsBreaksOnlyTheThreeLeft) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_4);
    HitWith(zombie, 3);
    ASSERT_EQ(SeveredKeys(zombie).size(), 3u);
    // Seeded after the walk-in and the first hit, because the path shift and the offsets of
    // severed parts are drawn from the same source and would use up the seeded draw.
    NextDeathDraws(0);
    HitWith(zombie, 1);
    ASSERT_FALSE(zombie.isAlive);
    // The three parts lost earlier keep their places at the front, and the burst appends the rest.
    // That makes 3 + 3 = 6 parts out of the pool, with none broken off twice.
    EXPECT_EQ(SeveredKeys(zombie),
              (std::vector<std::string>{"leftLeg", "rightLeg", "leftArm", "rightArm", "torse", "head"}));
    EXPECT_EQ(PartsOut(), 6);
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) EXPECT_FALSE(HasPart(zombie, std::string(key)));
    EXPECT_FALSE(GfxOf(zombie).ragdoll->IsOn());
}

TEST_F(EnemyHits, ARagdollDeathLetsTheBonesFallAndFadesTheBody) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_1);
    // The zombie has drawn its path shift by now, so the seeded 1 is left for its death.
    NextDeathDraws(1);
    HitWith(zombie, 1);
    ASSERT_FALSE(zombie.isAlive);
    const game::Ragdoll& ragdoll = *GfxOf(zombie).ragdoll;
    EXPECT_TRUE(ragdoll.IsOn());
    EXPECT_FALSE(AnimatorOf(zombie).enabled());
    ASSERT_EQ(ragdoll.rigRigids.size(), 6u);
    // A bone that is not kinematic is moved by the physics, which is what makes the body collapse
    // once the animator is off.
    for (const auto& bone : ragdoll.rigRigids) EXPECT_FALSE(bone->isKinematic());
    for (const auto& collider : ragdoll.rigColliders) EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(PartsOut(), 0);
    // 186 frames are 3.1 seconds, just past the end of the fade. No parts broke off, so the fade
    // is looked for on the body's own renderers.
    world.StepFrames(3 * 60 + 6);
    for (const auto& [key, renderer] : GfxOf(zombie).bodyParts) {
        EXPECT_TRUE(SameColor(renderer->color(), zombie._destroyColor)) << key;
    }
}

TEST_F(EnemyHits, SeveredPartsAppearAboveTheZombieAtTwoThirdsOfItsScaleAndFadeBetweenTwoAndThreeSeconds) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_3);
    HitWith(zombie, 1);
    // Taken right after the hit, before another step can carry the parts away from where they were
    // placed.
    const glm::vec3 origin = zombie.transform().position();
    const glm::vec3 scale = zombie.transform().localScale() * 2.0f / 3.0f;
    ASSERT_EQ(zombie.severedBodyParts.size(), 2u);
    for (const auto& severed : zombie.severedBodyParts) {
        const game::BodyPart& part = *severed;
        const glm::vec3 offset = part.transform().position() - origin;
        // Two values are accepted for x, -1 and 0, and likewise for z, while y has to be 1. An
        // offset of (-1, 1, 0) passes.
        EXPECT_TRUE(std::abs(offset.x + 1.0f) < 1e-4f || std::abs(offset.x) < 1e-4f) << offset.x;
        EXPECT_NEAR(offset.y, 1.0f, 1e-4f);
        EXPECT_TRUE(std::abs(offset.z + 1.0f) < 1e-4f || std::abs(offset.z) < 1e-4f) << offset.z;
        EXPECT_FLOAT_EQ(part.transform().localScale().x, scale.x);
        EXPECT_FLOAT_EQ(part.transform().localScale().y, scale.y);
        EXPECT_EQ(part.mesh->color(), part.defaultColor);
        EXPECT_EQ(part.transform().parent(), nullptr) << "parts fly at the scene root";
    }
    // Pushed by the blast under the zombie: gravity alone would move a part about 0.01 in 3 frames.
    std::vector<glm::vec3> placed;
    for (const auto& severed : zombie.severedBodyParts) placed.push_back(severed->transform().position());
    world.StepFrames(3);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const game::BodyPart& part = *zombie.severedBodyParts[i];
        EXPECT_GT(glm::length(part.transform().position() - placed[i]), 0.1f) << part.type;
    }
    // Together with the 3 frames above this makes 117, or 1.95 seconds, so the parts must still
    // have their default colour.
    world.StepFrames(2 * 60 - 6);  // just under 2 seconds after the hit
    for (const auto& severed : zombie.severedBodyParts) EXPECT_EQ(severed->mesh->color(), severed->defaultColor);
    world.StepFrames(30);  // 2.5 seconds: half way
    for (const auto& severed : zombie.severedBodyParts) {
        // Different from both end colours, which shows a gradual fade and rules out a switch from
        // one to the other.
        EXPECT_FALSE(SameColor(severed->mesh->color(), severed->defaultColor));
        EXPECT_FALSE(SameColor(severed->mesh->color(), zombie._destroyColor));
    }
    world.StepFrames(33);  // past 3 seconds
    for (const auto& severed : zombie.severedBodyParts) {
        EXPECT_TRUE(SameColor(severed->mesh->color(), zombie._destroyColor)) << severed->type;
    }
}

TEST_F(EnemyHits, TheDeadZombieAndItsPartsGoBackToTheirPoolsFiveSecondsOfRealTimeLater) {
    // Frames count real time here, so 300 of them pass only 2.5 seconds of game time. A delay
    // measured in game time would leave the zombie in the scene at the final checks.
    engine::Time::timeScale(0.5f);  // real time, not game time
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_2);
    HitWith(zombie, 1);  // loses three parts
    NextDeathDraws(0);
    HitWith(zombie, 2);
    ASSERT_FALSE(zombie.isAlive);
    ASSERT_EQ(PartsOut(), 6);
    // 294 frames are 4.9 seconds, and the 12 that follow bring it to 306, or 5.1, so the return is
    // pinned to within a fifth of a second.
    world.StepFrames(5 * 60 - 6);
    EXPECT_FALSE(Pooled(zombie));
    EXPECT_EQ(PartsOut(), 6);
    world.StepFrames(12);
    // The time scale is static and outlives this fixture, so it is put back for the tests that run
    // afterwards.
    engine::Time::timeScale(1.0f);
    EXPECT_TRUE(Pooled(zombie));
    EXPECT_EQ(ZombiesOut(EnemyType::Zombie_2), 0);
    EXPECT_EQ(PartsOut(), 0);
    EXPECT_TRUE(zombie.severedBodyParts.empty());
    EXPECT_FALSE(zombie._destroyEffect->activeSelf());
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(EnemyHits, AZombieReusedAfterARagdollDeathWalksWithItsRigOffAndItsBodyWhole) {
    game::EnemyCombatBehaviour& zombie = WalkingZombie(EnemyType::Zombie_1);
    // Saved while the rig is still animated and off, as the reference for the same bone after the
    // body has fallen and been reused.
    const glm::vec3 headPose = GfxOf(zombie).ragdoll->rigRigids[1]->transform().localPosition();
    NextDeathDraws(1);
    HitWith(zombie, 3);
    ASSERT_TRUE(GfxOf(zombie).ragdoll->IsOn());
    world.StepFrames(5 * 60 + 6);
    ASSERT_TRUE(Pooled(zombie));

    // The pool hands out its longest-idle zombie first: take them all until this one comes back.
    game::EnemyCombatBehaviour* reused = nullptr;
    // Stops as soon as this zombie is handed out, and after eight tries at the latest. The ASSERT
    // below then fails if it never came back.
    for (int i = 0; i < 8 && reused != &zombie; ++i) reused = &SpawnZombie(EnemyType::Zombie_1, 1);
    ASSERT_EQ(reused, &zombie);
    world.Step();
    const game::Ragdoll& ragdoll = *GfxOf(zombie).ragdoll;
    EXPECT_FALSE(ragdoll.IsOn());
    EXPECT_TRUE(AnimatorOf(zombie).enabled());
    for (const auto& bone : ragdoll.rigRigids) EXPECT_TRUE(bone->isKinematic());
    for (const auto& collider : ragdoll.rigColliders) EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(ragdoll.rigRigids[1]->transform().localPosition(), headPose) << "fallen bones stand up again";
    for (const auto& [key, renderer] : GfxOf(zombie).bodyParts) {
        EXPECT_TRUE(renderer->sceneObject().activeSelf()) << key;
        EXPECT_EQ(renderer->color(), GfxOf(zombie)._defaultColor) << key;
    }
    EXPECT_TRUE(zombie.isAlive);
    EXPECT_FLOAT_EQ(zombie._healt, 1.0f);
    EXPECT_TRUE(zombie._mainCollider->enabled());
}

TEST_F(EnemyHits, WhenTheLevelEndsEveryLivingZombieDancesInPlaceWithoutColliding) {
    game::EnemyCombatBehaviour& first = WalkingZombie(EnemyType::Zombie_1);
    game::EnemyCombatBehaviour& second = WalkingZombie(EnemyType::Zombie_3, 1);
    gameManager->Win();
    world.Step();
    for (game::EnemyCombatBehaviour* zombie : {&first, &second}) {
        // isAlive is cleared for a dancing zombie too, though nothing killed it; the empty death
        // list at the end tells the two apart.
        EXPECT_FALSE(zombie->isAlive);
        EXPECT_FALSE(MovementOf(*zombie).enabled());
        EXPECT_FALSE(zombie->_mainCollider->enabled());
        EXPECT_TRUE(AnimatorOf(*zombie).enabled());
        EXPECT_TRUE(AnimatorOf(*zombie).IsInState("Dance"));
    }
    const glm::vec3 standing = first.transform().position();
    world.StepFrames(60);
    EXPECT_EQ(first.transform().position(), standing);
    // Sent up lane 0, where the first zombie stands, and given four seconds to run through it.
    game::Entity_Vehicle& vehicle = SendVehicle(1);
    world.StepFrames(240);
    EXPECT_FALSE(Pooled(vehicle)) << "a dancing zombie is not hit";
    EXPECT_TRUE(deaths.empty());
}

TEST_F(EnemyHits, ZombiesThatReachTheBaseInOneStepLoseTheLevelOnceAndRaiseNoDeath) {
    game::EnemyCombatBehaviour& first = SpawnZombie(EnemyType::Zombie_1, 0, 3.0f);
    game::EnemyCombatBehaviour& second = SpawnZombie(EnemyType::Zombie_1, 1, 3.0f);
    // Both walk the same way, so they reach the base in the same physics step.
    MovementOf(second).enabled(false);
    second.transform().position(first.transform().position() + glm::vec3(3.0f, 0.0f, 0.0f));
    second.SetEnemy(lanes[1].path.Get());
    // The wait ends when either zombie stops being alive, so finding both down right afterwards
    // shows that it happened in the same step.
    ASSERT_TRUE(StepUntil([&] { return !first.isAlive || !second.isAlive; }, 900));
    EXPECT_FALSE(first.isAlive);
    EXPECT_FALSE(second.isAlive);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_EQ(level->levelState, game::LevelState::Finish);
    EXPECT_TRUE(deaths.empty());
    // The first to reach the base keeps walking to the end of its path; the loss stops the other
    // before its own contact is handled, and it dances.
    const bool firstWalks = MovementOf(first).enabled();
    EXPECT_NE(firstWalks, MovementOf(second).enabled());
    game::EnemyCombatBehaviour& walker = firstWalks ? first : second;
    const glm::vec3 atBase = walker.transform().position();
    world.StepFrames(120);
    EXPECT_LT(walker.transform().position().z, atBase.z);
    EXPECT_EQ(finishes.size(), 1u);
    EXPECT_FALSE(Pooled(first));
    EXPECT_FALSE(Pooled(second));
}

TEST_F(EnemyHits, DisposingTheLevelSendsEveryZombieAndItsPartsBack) {
    game::EnemyCombatBehaviour& wounded = WalkingZombie(EnemyType::Zombie_3);
    HitWith(wounded, 1);
    game::EnemyCombatBehaviour& walking = WalkingZombie(EnemyType::Zombie_1, 1);
    // The wounded Zombie_3 has 2 health left and has lost two parts, so there is something to give
    // back.
    ASSERT_EQ(PartsOut(), 2);
    // Nothing is stepped between this and the checks, so the zombies and parts must return during
    // the event itself, without the five-second wait that follows a death.
    game::LevelAdjustor::LevelDisposed.Raise();
    EXPECT_TRUE(Pooled(wounded));
    EXPECT_TRUE(Pooled(walking));
    EXPECT_EQ(PartsOut(), 0);
    EXPECT_EQ(ZombiesOut(EnemyType::Zombie_3), 0);
    EXPECT_EQ(ZombiesOut(EnemyType::Zombie_1), 0);
    EXPECT_TRUE(deaths.empty());
}

}  // namespace
}  // namespace enemies_test
