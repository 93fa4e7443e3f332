/*
 * Tests the wave spawner by stepping a world frame by frame and noting when zombies appear, which
 * events fire and whether the level is won. Waves is the fixture: PlayNow starts the clock, Run
 * steps frames and records spawns, Kill and KillAllListed bring about deaths, and events keeps the
 * reports in the order they came. The expected times rest on a wave cool-down of 1 s and a pause
 * of 0.5 s after a spawn, unless a test sets its own. Later tests give the spawner waves over the
 * limits and check what it refuses and what it still plays.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/WaveLimits.h"

namespace enemies_test {
namespace {

using game::EnemyType;

class Waves : public EnemyFixture {
protected:
    // Writes down the wave number as reported, which counts from 1. The spawner has to exist by
    // the time the base constructor ends, since it is used here and not in a SetUp.
    Waves() {
        spawner->OnWaveStarted.Add([this](std::int32_t number) { Log("wave " + std::to_string(number)); });
    }

    struct Spawned {
        float at;  // seconds since play
        EnemyType type;
    };

    void Log(const std::string& what) { events.push_back(what); }
    float SincePlay() const { return engine::Time::time() - playedAt; }
    void PlayNow() {
        // Read before Play(), so that a wait begun there is measured from its start.
        playedAt = engine::Time::time();
        Play();
    }
    // Steps frames for `seconds`, writing down each zombie the spawner lists when it appears.
    void Run(float seconds) {
        // One step counts as 1/60 s, so 1.9 s are 114 frames; rounding keeps a product a hair
        // below a whole number from losing a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            world.Step();
            // listed is how far into the list the spawns were written down; the loop catches more
            // than one zombie in a frame.
            while (listed < spawner->_enemies.size()) {
                spawned.push_back({SincePlay(), spawner->_enemies[listed]->type});
                ++listed;
            }
            // Deaths shorten the list, so the mark is pulled back to its length; left too high, it
            // would hide the next spawns.
            listed = spawner->_enemies.size();
        }
    }
    // A death as the zombie announces it, then the zombie goes back to its pool.
    void Kill(game::EnemyCombatBehaviour& zombie) {
        // false stands for a kill by the player, which the spawner counts; a tower's kill is
        // raised with true.
        game::EnemyCombatBehaviour::OnDeathEvent.Raise(zombie, false);
        zombie.EnemyDestroy();
    }
    void KillAllListed() {
        // A copy, because a death takes the zombie out of spawner->_enemies and would upset a loop
        // over that list itself.
        std::vector<engine::Ref<game::EnemyCombatBehaviour>> living = spawner->_enemies;
        for (const auto& zombie : living) Kill(*zombie);
        listed = 0;
    }

    float playedAt = 0.0f;
    std::size_t listed = 0;
    std::vector<Spawned> spawned;
    std::vector<std::string> events;
};

// A wait is first looked at in the frame after it began, so each one may end a frame or two late.
MATCHER_P2(SpawnedAt, seconds, type, "") {
    // 2.5 frames are about 0.042 s to either side: two frames of lateness and half a frame for
    // rounding.
    return std::abs(arg.at - seconds) <= 2.5f / 60.0f && arg.type == type;
}

// Expected course: spawns at about 2, 2.5 and 3 s, then nothing until the deaths at 7 s, then
// spawns from about 8 s on, half a second apart.
TEST_F(Waves, RunOneAfterTheOtherEachAfterTheLastIsClearedAndACoolDown) {
    SetWaves({{{EnemyType::Zombie_1, 2}, {EnemyType::Zombie_2, 1}}, {{EnemyType::Zombie_1, 3}}});
    EXPECT_EQ(spawner->RemainingEnemies(), 6);
    EXPECT_EQ(remainingText->text(), "6");
    spawner->startWithLevel = true;
    PlayNow();

    Run(1.9f);
    EXPECT_TRUE(spawned.empty()) << "the first wave waits twice the wave cool-down";
    Run(2.1f);  // to 4 s
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_THAT(spawned[0], SpawnedAt(2.0f, EnemyType::Zombie_1));
    // Measured from the spawn before it, so the lateness of earlier waits does not add up against
    // the tolerance.
    EXPECT_THAT(spawned[1], SpawnedAt(spawned[0].at + 0.5f, EnemyType::Zombie_1));
    EXPECT_THAT(spawned[2], SpawnedAt(spawned[1].at + 0.5f, EnemyType::Zombie_2));
    EXPECT_EQ(events, std::vector<std::string>{"wave 1"});
    // Placed at a spawn point, shifted by -1 or 0 in x, and walking.
    for (const auto& zombie : spawner->_enemies) EXPECT_TRUE(zombie->_movement->enabled());

    Run(3.0f);  // to 7 s: the wave is not cleared, so the next one waits
    EXPECT_EQ(spawned.size(), 3u);
    KillAllListed();
    EXPECT_EQ(spawner->RemainingEnemies(), 3);
    EXPECT_EQ(remainingText->text(), "3");
    EXPECT_EQ(spawner->KilledEnemies(), 3);
    EXPECT_EQ(StatCount(game::StatType::Killed_Enemies), 3);
    const float clearedAt = SincePlay();
    spawned.clear();
    Run(3.0f);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"wave 1", "wave 2"}));
    // Seen empty in the next frame, then the wave cool-down.
    EXPECT_THAT(spawned[0], SpawnedAt(clearedAt + 1.0f + 1.0f / 60.0f, EnemyType::Zombie_1));
    EXPECT_THAT(spawned[1], SpawnedAt(spawned[0].at + 0.5f, EnemyType::Zombie_1));
    EXPECT_THAT(spawned[2], SpawnedAt(spawned[1].at + 0.5f, EnemyType::Zombie_1));

    // The last wave does not wait for its zombies; the win comes with the death that empties the list.
    Run(0.6f);
    ASSERT_TRUE(spawner->WavesDone());
    EXPECT_TRUE(finishes.empty());
    // The list closes up after a death, so index 0 is the next living zombie; of the three kills,
    // the last one wins.
    Kill(*spawner->_enemies[0]);
    Kill(*spawner->_enemies[0]);
    EXPECT_TRUE(finishes.empty());
    Kill(*spawner->_enemies[0]);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(spawner->RemainingEnemies(), 0);
}

TEST_F(Waves, OnlyZombiesOfThisSpawnerCountAsKillsWhileEveryDeathLowersTheRemainingCount) {
    SetWaves({{{EnemyType::Zombie_1, 2}}});
    spawner->startWithLevel = true;
    PlayNow();
    // Made by the test and not by the spawner, so it is not in the spawner's list: its death takes
    // the remaining count from 2 to 1 but adds no kill and no statistic.
    game::EnemyCombatBehaviour& stranger = SpawnZombie(EnemyType::Zombie_3, 1);
    Kill(stranger);
    EXPECT_EQ(spawner->RemainingEnemies(), 1);
    EXPECT_EQ(spawner->KilledEnemies(), 0);
    EXPECT_EQ(StatCount(game::StatType::Killed_Enemies), 0);
    Run(2.2f);
    ASSERT_EQ(spawner->_enemies.size(), 1u);
    game::EnemyCombatBehaviour::OnDeathEvent.Raise(*spawner->_enemies[0], true);
    EXPECT_EQ(spawner->KilledEnemies(), 0) << "a tower's kill is not the player's";
    EXPECT_TRUE(spawner->_enemies.empty());
}

TEST_F(Waves, WithoutStartWithLevelThePlayStartsNoWave) {
    SetWaves({{{EnemyType::Zombie_1, 1}}});
    PlayNow();
    Run(5.0f);
    EXPECT_TRUE(spawned.empty());
    // StartWaveManual turns on startWithLevel and starts the automatic run with its opening wait
    // of 2 s; StartWaveManually, used in the next test, runs one wave at once.
    spawner->StartWaveManual();
    EXPECT_TRUE(spawner->startWithLevel);
    Run(2.1f);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(Waves, ManualWavesRunOneAtATimeAndReportEachOnceCleared) {
    SetWaves({{{EnemyType::Zombie_1, 1}}, {{EnemyType::Zombie_2, 2}}});
    PlayNow();
    engine::BindableEvent<> complated;
    // Puts the index at the time of the report into the text, so "complated 1" shows that the wave
    // was counted before it was reported.
    complated.Add([this] { Log("complated " + std::to_string(spawner->waveIndex)); });
    gameManager->OnLevelFinished.Add([this](bool won) { Log(won ? "won" : "lost"); });

    spawner->StartWaveManually(&complated);
    Run(0.1f);
    EXPECT_EQ(spawned.size(), 1u) << "no opening wait";
    EXPECT_EQ(spawner->waveIndex, 0) << "counted after the spawn cool-down";
    // Now 0.6 s in, past the spawn cool-down of 0.5 s.
    Run(0.5f);
    EXPECT_EQ(spawner->waveIndex, 1);
    EXPECT_FALSE(spawner->WavesDone());
    Run(2.0f);
    EXPECT_EQ(events, std::vector<std::string>{"wave 1"}) << "reported only once cleared";
    KillAllListed();
    Run(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"wave 1", "complated 1"}));

    // The last wave: done as soon as it has spawned, so its last death wins the level, and the wave
    // is reported after that.
    spawner->StartWaveManually(&complated);
    // Two zombies with a cool-down of 0.5 s after each take about 1 s.
    Run(1.2f);
    EXPECT_EQ(spawner->waveIndex, 2);
    EXPECT_TRUE(spawner->WavesDone());
    KillAllListed();
    Run(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"wave 1", "complated 1", "wave 2", "won", "complated 2"}));

    spawner->StartWaveManually(&complated);
    Run(1.0f);
    EXPECT_EQ(spawned.size(), 3u) << "nothing is left to run";
}

TEST_F(Waves, TheAutomaticRunStartsAtTheFirstWaveNotRunByHand) {
    SetWaves({{{EnemyType::Zombie_1, 1}}, {{EnemyType::Zombie_3, 1}}});
    PlayNow();
    spawner->StartWaveManually(nullptr);
    // Only 0.1 s passes, less than the 0.5 s spawn cool-down, so wave 1 is not yet counted when
    // the automatic run is asked for. The opening wait of 2 s leaves time for the count to move
    // on, and the run begins with wave 2.
    Run(0.1f);
    KillAllListed();
    spawned.clear();
    spawner->StartWaveManual();
    Run(2.2f);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].type, EnemyType::Zombie_3);
    EXPECT_EQ(events, (std::vector<std::string>{"wave 1", "wave 2"}));
}

TEST_F(Waves, OnceTheLevelIsNoLongerPlayedTakenZombiesAreNotPlacedListedOrSentDownAPath) {
    SetWaves({{{EnemyType::Zombie_1, 3}}});
    spawner->startWithLevel = true;
    PlayNow();
    Run(2.1f);
    ASSERT_EQ(spawner->_enemies.size(), 1u);
    gameManager->Lose();
    // Counted after the loss, so the difference below is what the spawner takes in the next half
    // second: the zombie due at about 2.5 s.
    const int outBefore = ZombiesOut(EnemyType::Zombie_1);
    Run(0.5f);
    EXPECT_EQ(ZombiesOut(EnemyType::Zombie_1), outBefore + 1) << "taken from the pool all the same";
    EXPECT_EQ(spawner->_enemies.size(), 1u);
    const auto& taken = PoolOf(EnemyType::Zombie_1).ActiveObjects().back();
    EXPECT_FALSE(taken->_movement->enabled());
    EXPECT_EQ(taken->_movement->m_Path.Get(), nullptr);
    Run(1.0f);
    EXPECT_TRUE(spawner->WavesDone()) << "the run leaves its loop";
    EXPECT_EQ(finishes, std::vector<bool>{false});
}

// The last zombie can die in the cool-down after the last spawn, before the waves are done: the win
// is tested again when they are, and only while the level is played.
struct LastDeathCase {
    bool stillPlayed;
    std::vector<bool> finishes;
};

class LastDeathBeforeTheWavesAreDone : public Waves, public ::testing::WithParamInterface<LastDeathCase> {};

TEST_P(LastDeathBeforeTheWavesAreDone, WinsWhenTheyAre) {
    SetWaves({{{EnemyType::Zombie_1, 1}}});
    // Widens the gap between the last spawn at about 2 s and the end of the waves at about 3 s, so
    // that the death at 2.2 s falls inside it.
    spawner->_entitySpawnCooldown = 1.0f;
    spawner->startWithLevel = true;
    PlayNow();
    Run(2.2f);
    ASSERT_EQ(spawner->_enemies.size(), 1u);
    KillAllListed();
    EXPECT_FALSE(spawner->WavesDone());
    EXPECT_TRUE(finishes.empty());
    // Set directly instead of through gameManager, so no finish is recorded and the expected list
    // stays empty.
    if (!GetParam().stillPlayed) level->levelState = game::LevelState::Finish;
    Run(1.0f);
    EXPECT_TRUE(spawner->WavesDone());
    EXPECT_EQ(finishes, GetParam().finishes);
}

INSTANTIATE_TEST_SUITE_P(Played, LastDeathBeforeTheWavesAreDone,
                         ::testing::Values(LastDeathCase{true, {true}}, LastDeathCase{false, {}}));

// Waves over the limits: play refuses what validation refuses, with the same words, and plays the rest.
struct OverTheLimit {
    const char* what;
    std::function<void(std::vector<game::Wave>&, game::EnemySpawner&)> author;
    std::vector<std::string> errors;  // "EnemySpawner.<field>: <what validation says>"
    std::int32_t remaining;           // the zombies the spawner still brings
};

class WavesOverTheLimits : public Waves, public ::testing::WithParamInterface<OverTheLimit> {};

TEST_P(WavesOverTheLimits, AreRefusedInPlayWithValidationsWords) {
    engine::ScopedLogCapture log;
    engine::SceneObject& object = spawner->sceneObject();
    // Inactive while the data is changed, because the limits are applied when the object is
    // activated.
    object.SetActive(false);
    // These 2 zombies are part of the remaining count in each row, and all of it where the rest is
    // refused or dropped.
    spawner->_waves = {game::Wave{{{EnemyType::Zombie_1, 2, 0}}}};
    GetParam().author(spawner->_waves, *spawner);
    object.SetActive(true);
    std::vector<std::string> errors;
    for (const engine::LogEntry& entry : log.Entries()) {
        if (entry.kind == engine::LogKind::Error) errors.push_back(entry.message);
    }
    EXPECT_EQ(errors, GetParam().errors);
    EXPECT_EQ(spawner->RemainingEnemies(), GetParam().remaining);
    EXPECT_LE(spawner->_waves.size(), game::WaveLimits::MaxWaves);
    for (const game::Wave& wave : spawner->_waves) EXPECT_LE(wave.enemies.size(), game::WaveLimits::MaxLinesPerWave);
    EXPECT_LE(spawner->_waveCooldown, game::WaveLimits::MaxPauseSeconds);
    EXPECT_LE(spawner->_entitySpawnCooldown, game::WaveLimits::MaxPauseSeconds);
    EXPECT_FALSE(std::isnan(spawner->_waveCooldown));

    object.SetActive(false);
    log.Clear();
    object.SetActive(true);
    EXPECT_EQ(log.Count(), 0u) << "what was refused once is gone: enabling again reports nothing";
}

game::EnemySettings Line(int count, int createdCount = 0) { return {EnemyType::Zombie_2, count, createdCount}; }

INSTANTIATE_TEST_SUITE_P(
    Data, WavesOverTheLimits,
    ::testing::Values(
        OverTheLimit{"ALineOfTwoBillion",
                     [](std::vector<game::Wave>& waves, game::EnemySpawner&) {
                         // 2 from the first wave and 3 from this one's first line make 5; the
                         // refused line adds 0.
                         waves.push_back({{Line(3), Line(2147483647)}});
                     },
                     {"EnemySpawner._waves[1].enemies[1].count: is 2147483647: a wave line brings at most 1000 zombies, "
                      "so it brings none"},
                     5},
        OverTheLimit{"ALineCountingUpFromBelowZero",
                     [](std::vector<game::Wave>& waves, game::EnemySpawner&) {
                         // Written as a difference because 2147483648 does not fit an int. Taking
                         // this value from 5 would overflow as well, so the line is refused and
                         // the 2 zombies before it remain.
                         waves[0].enemies.push_back(Line(5, -2147483647 - 1));
                     },
                     {"EnemySpawner._waves[0].enemies[1].createdCount: is -2147483648: it counts the zombies already "
                      "spawned, so it is 0 or more"},
                     2},
        OverTheLimit{"LinesOverTheSpawnersBudget",
                     [](std::vector<game::Wave>& waves, game::EnemySpawner&) {
                         waves.push_back({{Line(1000), Line(1000), Line(1000), Line(1000)}});
                         // 2 + 4000 + 997 = 4999. The next line still has 1000 - 998 = 2 to bring,
                         // which would make 5001, so it is refused as a whole; the line of 1 after
                         // it fits and makes 5000.
                         waves.push_back({{Line(997), Line(1000, 998), Line(1)}});
                     },
                     {"EnemySpawner._waves[2].enemies[1].count: is 1000: with the 4999 zombies the waves bring before "
                      "it, that is over the budget of 5000 zombies per spawner, so it brings none"},
                     5000},
        OverTheLimit{"TooManyWaves",
                     [](std::vector<game::Wave>& waves, game::EnemySpawner&) {
                         waves.resize(100000, game::Wave{{Line(0)}});
                         // The other added waves bring 0 zombies, so these 7 would show in the
                         // remaining count if the last wave were kept.
                         waves.back().enemies = {Line(7)};
                     },
                     {"EnemySpawner._waves: holds 100000 waves: a spawner runs at most 100, so the waves after the "
                      "100th are dropped"},
                     2},
        OverTheLimit{"TooManyLines",
                     [](std::vector<game::Wave>& waves, game::EnemySpawner&) {
                         // The first line keeps its 2 and 100 lines of 1 follow; with the 101st
                         // line dropped, 2 + 99 = 101 zombies are left.
                         waves[0].enemies.resize(101, Line(1));
                     },
                     {"EnemySpawner._waves[0].enemies: holds 101 lines: a wave holds at most 100, so the lines after the "
                      "100th are dropped"},
                     101},
        OverTheLimit{"PausesThatNeverEnd",
                     [](std::vector<game::Wave>&, game::EnemySpawner& spawner) {
                         spawner._waveCooldown = std::nanf("");
                         spawner._entitySpawnCooldown = 1e9f;
                     },
                     {"EnemySpawner._waveCooldown: is not a number: a pause is a number of seconds, so it is 0",
                      "EnemySpawner._entitySpawnCooldown: is 1e+09: a pause lasts at most 600 seconds, so it is 600"},
                     2}),
    [](const ::testing::TestParamInfo<OverTheLimit>& limit) { return std::string(limit.param.what); });

TEST_F(Waves, ARefusedLineLeavesTheRestToPlayAndTheLevelToBeWon) {
    engine::ScopedLogCapture log;
    engine::SceneObject& object = spawner->sceneObject();
    object.SetActive(false);
    // The refused line brings 0 zombies and does not hold the waves up, so the death of the one
    // Zombie_2 is enough to win.
    spawner->_waves = {game::Wave{{{EnemyType::Zombie_1, 2147483647, 0}, {EnemyType::Zombie_2, 1, 0}}}};
    object.SetActive(true);
    spawner->startWithLevel = true;
    PlayNow();
    Run(4.0f);
    ASSERT_TRUE(spawner->WavesDone());
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].type, EnemyType::Zombie_2);
    Kill(*spawner->_enemies[0]);
    EXPECT_EQ(finishes, std::vector<bool>{true});
}

}  // namespace
}  // namespace enemies_test
