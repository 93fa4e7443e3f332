/*
 * Checks that a particle effect starts when its object becomes active, advances its time with the
 * game's frames of 1/60 s, and at the end of its duration either stops or starts over.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/time/World.h"

namespace {

class ParticlePlayback : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& object = world.scene().CreateObject("Effect");

    engine::ParticleEffect& Make(float duration, bool looping) {
        // The object is off while the effect is added and set up, so that play begins with
        // duration and looping already in place.
        object.SetActive(false);
        auto& effect = object.AddComponent<engine::ParticleEffect>();
        effect.duration(duration);
        effect.looping(looping);
        object.SetActive(true);
        return effect;
    }
};

TEST_F(ParticlePlayback, PlaysForItsDurationOnGameTimeThenStops) {
    auto& effect = Make(0.5f, false);
    EXPECT_TRUE(effect.isPlaying());
    // 29 / 60 is about 0.483, short of 0.5; two more frames pass it, and time stays at 0.5 rather
    // than 0.517.
    world.StepFrames(29);
    EXPECT_TRUE(effect.isPlaying());
    world.StepFrames(2);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FLOAT_EQ(effect.time(), 0.5f);
}

TEST_F(ParticlePlayback, ALoopingEffectStartsOverAtTheEndOfEachDuration) {
    auto& effect = Make(0.5f, true);
    world.StepFrames(45);
    EXPECT_TRUE(effect.isPlaying());
    // 45 / 60 = 0.75, less one duration of 0.5.
    EXPECT_NEAR(effect.time(), 0.25f, 1e-3f);
}

TEST_F(ParticlePlayback, SwitchingTheObjectOffAndOnRestartsIt) {
    auto& effect = Make(1.0f, false);
    world.StepFrames(30);
    object.SetActive(false);
    EXPECT_FALSE(effect.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_FLOAT_EQ(effect.time(), 0.0f);
}

TEST_F(ParticlePlayback, StopAndPlayFromCode) {
    auto& effect = Make(1.0f, true);
    effect.Stop();
    world.StepFrames(10);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FLOAT_EQ(effect.time(), 0.0f);
    effect.Play();
    world.StepFrames(6);
    // Only the six frames after Play count: 6 / 60 = 0.1.
    EXPECT_NEAR(effect.time(), 0.1f, 1e-4f);
}

TEST_F(ParticlePlayback, ACloneKeepsItsMainDuration) {
    auto& effect = Make(2.5f, true);
    auto& copy = world.scene().Instantiate(effect);
    EXPECT_FLOAT_EQ(copy.duration(), 2.5f);
    EXPECT_TRUE(copy.looping());
}

}  // namespace
