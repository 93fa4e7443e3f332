/*
 * Checks the validation of enemy data by writing a small set of asset files, breaking one piece of
 * it and comparing the reported lines. EnemyRules writes the sound set in SetUp, and the first
 * test proves that it yields no report, which the others rely on when they expect just the lines
 * their own change causes. Faults made by one replacement are rows of Broken; those that need
 * generated text or a file of their own are tests that call Replace or Write and then Validate.
 * The changes match literal pieces of the JSON, so its spacing and key order count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AssetRulesFixture.h"

namespace enemy_rules_test {
namespace {

constexpr const char* Zombie = "prefabs/enemies/zombie.json";
constexpr const char* Head = "prefabs/enemies/parts/head.json";
constexpr const char* Level = "prefabs/levels/level.json";
constexpr const char* Scene = "scenes/game.json";
constexpr const char* PlainSpawner = "prefabs/enemies/plain_spawner.json";

// References start at the prefab's root: "#:EnemyMovement" is a component on the root itself,
// "#Model:Animator" one on the child Model, and "#Model/Rig/Head" an object further down. The six
// bones under Rig carry one BoxCollider and one Rigidbody each, which keeps the ragdoll's count at
// 6 and 6; the root's own collider and body lie outside Rig and are not counted. EnemyMovement
// starts disabled, as the walk begins when the spawner hands over a path.
constexpr const char* ZombieText = R"ZOMBIE({
  "name": "Zombie_1", "tag": "Enemy", "layer": "Enemy",
  "components": [
    { "component": "CapsuleCollider" },
    { "component": "Rigidbody", "fields": { "isKinematic": true } },
    { "component": "EnemyCombatBehaviour", "fields": {
      "type": "Zombie_1", "_enemyGfx": "#Model:EnemyGfx", "_movement": "#:EnemyMovement", "_mainCollider": "#:CapsuleCollider",
      "deathEarn": 5 } },
    { "component": "EnemyMovement", "enabled": false, "fields": {
      "_combatBehaviour": "#:EnemyCombatBehaviour", "_animator": "#Model:Animator", "_speed": 1.5, "m_PositionUnits": "Distance" } }
  ],
  "children": [
    { "name": "Model", "components": [
      { "component": "Animator", "fields": { "states": ["Walk", "SlowWalk", "Crawl", "Dance"] } },
      { "component": "EnemyGfx", "fields": {
        "bodyParts": { "head": "#Model/Rig/Head", "leftArm": "#Model/Rig/LeftArm", "rightArm": "#Model/Rig/RightArm", "leftLeg": "#Model/Rig/LeftLeg", "rightLeg": "#Model/Rig/RightLeg", "torse": "#Model/Rig/Hips" },
        "ragdoll": "#Model:Ragdoll", "animator": "#Model:Animator" } },
      { "component": "Ragdoll", "fields": { "rigRoot": "#Model/Rig", "_animator": "#Model:Animator" } }],
      "children": [{ "name": "Rig", "children": [
        { "name": "Head", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] },
        { "name": "LeftArm", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] },
        { "name": "RightArm", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] },
        { "name": "LeftLeg", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] },
        { "name": "RightLeg", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] },
        { "name": "Hips", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, { "component": "Rigidbody", "fields": { "isKinematic": true } }] }
      ] }] }
  ]
}
)ZOMBIE";

// The key serves as both the object's name and its BodyPart type, so a report on the head file
// begins with "head:". The Rigidbody is left non-kinematic, since the explosion force would not
// move a kinematic one, and the mesh sits on a child, reached as "#Mesh:MeshRenderer".
std::string PartPrefab(const std::string& key) {
    return R"({
  "name": ")" + key + R"(",
  "components": [
    { "component": "BoxCollider" },
    { "component": "Rigidbody", "fields": { "mass": 1 } },
    { "component": "BodyPart", "fields": { "type": ")" + key + R"(", "rb": "#:Rigidbody", "mesh": "#Mesh:MeshRenderer" } }
  ],
  "children": [{ "name": "Mesh", "components": [{ "component": "MeshRenderer" }] }]
}
)";
}

// Returns one entry without a comma or line break after it, which the caller adds, because JSON
// allows no comma after the last one. A test also rebuilds an entry to cut it out of the scene, so
// the same arguments must give the same text as in SetUp.
std::string PoolEntry(const std::string& itemType, const std::string& className, const std::string& file) {
    return R"(      { "itemType": ")" + itemType + R"(", "poolType": "ComponentPool", "Ttype": ")" + className +
           R"(", "templateObject": ")" + file + R"(", "initialObjectCount": 2 })";
}

// The vehicles, four zombie kinds on one shared zombie, the six body parts, a level with a wave
// spawner, a spawn point with its path and a base, and a scene pooling all of them.
class EnemyRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        WriteVehicles();
        Write(Zombie, ZombieText);
        // Gathers the entries in file order: Vehicle_1 to Vehicle_5 take places 0 to 4, Zombie_1
        // to Zombie_4 places 5 to 8 and the body parts 9 to 14. The case on _pools[6] means
        // Zombie_2 by that count, so another pool put in front would shift it.
        std::string pools;
        for (int level = 1; level <= 5; ++level) {
            const std::string n = std::to_string(level);
            pools += PoolEntry("Vehicle_" + n, "Entity", "prefabs/vehicles/vehicle_" + n + ".json") + ",\n";
        }
        for (int kind = 1; kind <= 4; ++kind) {
            const std::string n = std::to_string(kind);
            const std::string file = "prefabs/enemies/zombie_" + n + ".json";
            // A kind is a variant of the shared zombie that changes its name and type and takes
            // over the rest, so a fault in the shared file comes through here too. The override
            // key has nothing before its colon because the component is on the root.
            Write(file, R"({ "prefab": "prefabs/enemies/zombie.json", "name": "Zombie_)" + n +
                            R"(", "overrides": { ":EnemyCombatBehaviour.type": "Zombie_)" + n + R"(" } }
)");
            pools += PoolEntry("Zombie_" + n, "EnemyCombatBehaviour", file) + ",\n";
        }
        const std::vector<std::string> keys{"head", "leftArm", "rightArm", "leftLeg", "rightLeg", "torse"};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string file = "prefabs/enemies/parts/" + keys[i] + ".json";
            Write(file, PartPrefab(keys[i]));
            // The body parts end the list, so the last one gets no comma: with six keys, i = 5
            // gives 6 < 6, which is false.
            pools += PoolEntry(keys[i], "BodyPart", file) + (i + 1 < keys.size() ? ",\n" : "\n");
        }
        Write(Scene, R"({
  "scene": "Game",
  "objects": [
    { "name": "Pools", "components": [
      { "component": "PoolManager" },
      { "component": "PoolCreateController", "fields": { "_pools": [
)" + pools + R"(      ] } }] }
  ]
}
)");
        // The second wave's line asks for 3 zombies with 1 already created, so it still brings 2,
        // and the level brings 2 + 1 + 2 = 5 in total. Spawn0 is both in the spawner's
        // _spawnPoints and a key in the PathController's map, and its path begins at the spawn
        // point's own position. The base carries its tag and the TowerScript on one object. Cases
        // below take these pairs apart.
        Write(Level, R"({
  "name": "Level",
  "components": [{ "component": "LevelBehaviour" }],
  "children": [
    { "name": "Spawn0", "transform": { "position": [0, 0, 20] } },
    { "name": "Path", "components": [{ "component": "Path", "fields": { "waypoints": [[0, 0, 20], [0, 0, 0]] } }] },
    { "name": "Paths", "components": [{ "component": "PathController", "fields": {
      "_spawnPointPaths": { "#Spawn0": "#Path" } } }] },
    { "name": "Spawner", "components": [{ "component": "EnemySpawner", "fields": {
      "_spawnPoints": ["#Spawn0"], "_levelBehaviour": "#", "startWithLevel": true,
      "_waveCooldown": 2, "_entitySpawnCooldown": 1,
      "_waves": [
        { "enemies": [{ "enemyType": "Zombie_1", "count": 2 }, { "enemyType": "Zombie_2", "count": 1 }] },
        { "enemies": [{ "enemyType": "Zombie_3", "count": 3, "createdCount": 1 }] }
      ] } }] },
    { "name": "Base", "tag": "Base", "components": [
      { "component": "BoxCollider", "fields": { "isTrigger": true } },
      { "component": "TowerScript", "fields": { "_levelBehaviour": "#" } }] }
  ]
}
)");
        // The component and its fields stand on one line, so PlainComponent can mark that line for
        // the faults in its fields. The enemy is named by its prefab file, whereas the line is an
        // object inside this prefab.
        Write(PlainSpawner, R"({
  "name": "Plain",
  "components": [{ "component": "Spawner", "fields": { "_lines": ["#Line"], "enemy": "prefabs/enemies/zombie.json", "_coolDown": 1, "_spawnLimit": 20 } }],
  "children": [{ "name": "Line", "transform": { "position": [0, 0, 20] } }]
}
)");
    }
};

// The baseline for the rest: a report here would also turn up in the cases that expect one
// problem. The second Validate() runs only when the comparison fails, to print the reports.
TEST_F(EnemyRules, ZombiesPartsWavesAndPoolsAreClean) {
    EXPECT_EQ(Validate(), std::vector<std::string>{}) << Joined(Validate());
}

using rules_test::Broken;

// The shared zombie is checked in its own file and in each of the four kinds, which override only
// its type: a fault anywhere else shows once per file.
constexpr std::size_t ZombieCopies = 5;

// SetUp writes the files again for each case, so one replacement does not carry over into the
// next.
class EnemyProblems : public rules_test::BrokenCases<EnemyRules> {};

TEST_P(EnemyProblems, AreReportedWithFileAndLine) { ExpectTheOneProblem(); }

// A row gives the file, the text to replace, its replacement, a piece of text on the line to be
// reported, the object and field, and the message. Where something is left out, that line is one
// that remains, such as the component's. In WavesOverTheSpawnersBudget the lines come to 2 + 1 + 2
// + 4000 + 993 = 4998; the last 7 would make 5005, above 5000, so that line is refused.
// ZombieOfNoKind has no ZombieCopies because the four kinds override the type and so do not
// inherit the fault.
INSTANTIATE_TEST_SUITE_P(
    Data, EnemyProblems,
    ::testing::Values(
        Broken{"WaveLineBelowItsCreatedCount", Level, R"("count": 3, "createdCount": 1)",
               R"("count": 1, "createdCount": 2)", R"("count": 1, "createdCount": 2)",
               "Level/Spawner: EnemySpawner._waves[1].enemies[0].count",
               "is 1, below createdCount 2: the line would bring a negative number of zombies and the remaining count would be wrong"},
        Broken{"NegativeCreatedCount", Level, R"("createdCount": 1)", R"("createdCount": -1)", R"("createdCount": -1)",
               "Level/Spawner: EnemySpawner._waves[1].enemies[0].createdCount",
               "is -1: it counts the zombies already spawned, so it is 0 or more"},
        Broken{"WaveLineOverTheLimit", Level, R"("count": 3, "createdCount": 1)",
               R"("count": 2147483647, "createdCount": 1)", R"("count": 2147483647)",
               "Level/Spawner: EnemySpawner._waves[1].enemies[0].count",
               "is 2147483647: a wave line brings at most 1000 zombies, so it brings none"},
        Broken{"WaveLineOverTheLimitOnALineOfItsOwn", Level, R"({ "enemyType": "Zombie_2", "count": 1 })",
               R"({
            "enemyType": "Zombie_2",
            "count": 2147483647
          })",
               R"("count": 2147483647)", "Level/Spawner: EnemySpawner._waves[0].enemies[1].count",
               "is 2147483647: a wave line brings at most 1000 zombies, so it brings none"},
        Broken{"WavesOverTheSpawnersBudget", Level, R"({ "enemyType": "Zombie_3", "count": 3, "createdCount": 1 }] })",
               R"({ "enemyType": "Zombie_3", "count": 3, "createdCount": 1 }] },
        { "enemies": [{ "enemyType": "Zombie_1", "count": 1000 }, { "enemyType": "Zombie_2", "count": 1000 },
                      { "enemyType": "Zombie_3", "count": 1000 }, { "enemyType": "Zombie_4", "count": 1000 }] },
        { "enemies": [{ "enemyType": "Zombie_1", "count": 993 },
                      { "enemyType": "Zombie_2", "count": 7 }] })",
               R"("count": 7)", "Level/Spawner: EnemySpawner._waves[3].enemies[1].count",
               "is 7: with the 4998 zombies the waves bring before it, that is over the budget of 5000 zombies per "
               "spawner, so it brings none"},
        Broken{"PauseOfElevenDays", Level, R"("_waveCooldown": 2)", R"("_waveCooldown": 1e6)", R"("_waveCooldown")",
               "Level/Spawner: EnemySpawner._waveCooldown",
               "is 1e+06: a pause lasts at most 600 seconds, so it is 600"},
        Broken{"SpawnPointWithoutPath", Level, R"("_spawnPointPaths": { "#Spawn0": "#Path" })", R"("_spawnPointPaths": {})",
               R"("_spawnPoints")", "Level/Spawner: EnemySpawner._spawnPoints[0]",
               "'Spawn0' has no path in the PathController's _spawnPointPaths: its zombies would stand still where they appear"},
        Broken{"NoSpawnPoints", Level, R"("_spawnPoints": ["#Spawn0"], )", "", R"("component": "EnemySpawner")",
               "Level/Spawner: EnemySpawner._spawnPoints", "is empty: the spawner has nowhere to place its zombies"},
        Broken{"BodyPartWithoutRigidbody", Head, R"("rb": "#:Rigidbody", )", "", R"("component": "BodyPart")",
               "head: BodyPart.rb", "is not set: a severed part needs a Rigidbody of its own to fly off the zombie"},
        Broken{"KinematicBodyPart", Head, R"("fields": { "mass": 1 })", R"("fields": { "mass": 1, "isKinematic": true })",
               R"("component": "BodyPart")", "head: BodyPart.rb",
               "is kinematic: the explosion force would not move the part"},
        Broken{"BodyPartOfNoKey", Head, R"("type": "head")", R"("type": "nose")", R"("type": "nose")",
               "head: BodyPart.type",
               "'nose' is not a body-part key (head, leftArm, rightArm, leftLeg, rightLeg, torse): the part would go "
               "back to a pool that does not exist"},
        Broken{"ZombiePoolOfAnotherKind", Scene, R"("itemType": "Zombie_2", "poolType": "ComponentPool", "Ttype": "EnemyCombatBehaviour", "templateObject": "prefabs/enemies/zombie_2.json")",
               R"("itemType": "Zombie_2", "poolType": "ComponentPool", "Ttype": "EnemyCombatBehaviour", "templateObject": "prefabs/enemies/zombie_1.json")",
               R"("itemType": "Zombie_2")", "Pools: PoolCreateController._pools[6].templateObject",
               "'Zombie_1' is a Zombie_1, but the pool is 'Zombie_2': its zombies would go back to the pool of their own kind"},
        Broken{"BaseWithoutTower", Level, R"(,
      { "component": "TowerScript", "fields": { "_levelBehaviour": "#" } }] })", "] }", R"("name": "Base")",
               "Level/Base",
               "a base (tagged \"Base\") needs a TowerScript on its own object: a zombie that reaches it loses the level "
               "through it"},
        Broken{"ZombieOfNoKind", Zombie, R"("type": "Zombie_1", )", R"("type": "Null", )", R"("type": "Null")",
               "Zombie_1: EnemyCombatBehaviour.type",
               "is Null: a zombie's kind (Zombie_1 to Zombie_4) is its health and the pool it goes back to"},
        Broken{"WalkerEnabledOnTheTemplate", Zombie, R"("component": "EnemyMovement", "enabled": false,)",
               R"("component": "EnemyMovement",)", R"("_movement": "#:EnemyMovement")", "Zombie_1: EnemyCombatBehaviour._movement",
               "'Zombie_1' has its EnemyMovement enabled: the walk starts when the spawner gives the zombie its path, so "
               "the walker is disabled until then",
               "", nullptr, ZombieCopies},
        Broken{"TriggerBody", Zombie, R"({ "component": "CapsuleCollider" })",
               R"({ "component": "CapsuleCollider", "fields": { "isTrigger": true } })", R"("_mainCollider")",
               "Zombie_1: EnemyCombatBehaviour._mainCollider",
               "'Zombie_1' is a trigger: vehicles would pass through the zombie without a hit",
               "", nullptr, ZombieCopies},
        Broken{"ModelWithoutAHead", Zombie, R"("head": "#Model/Rig/Head", )", "", R"("bodyParts")",
               "Zombie_1/Model: EnemyGfx.bodyParts",
               "has no \"head\": every zombie model has all six parts (head, leftArm, rightArm, leftLeg, rightLeg, torse)",
               "", nullptr, ZombieCopies},
        Broken{"AnimatorWithoutDance", Zombie, R"(, "Dance"])", "]", R"("animator": "#Model:Animator" })",
               "Zombie_1/Model: EnemyGfx.animator",
               "'Model' has no state \"Dance\": the zombie's trigger of that name would be ignored",
               "", nullptr, ZombieCopies},
        Broken{"WalkInOtherUnits", Zombie, R"("m_PositionUnits": "Distance")", R"("m_PositionUnits": "Normalized")",
               R"("m_PositionUnits")", "Zombie_1: EnemyMovement.m_PositionUnits",
               "is Normalized: the walk-in enters the path at a distance, so the units are Distance",
               "", nullptr, ZombieCopies},
        Broken{"StandingStill", Zombie, R"("_speed": 1.5)", R"("_speed": 0)", R"("_speed")", "Zombie_1: EnemyMovement._speed",
               "is 0: a zombie walks towards the base, so the speed is above 0",
               "", nullptr, ZombieCopies},
        Broken{"RigWithABoneWithoutCollider", Zombie,
               R"({ "name": "Head", "components": [{ "component": "SkinnedMeshRenderer" }, { "component": "BoxCollider" }, )",
               R"({ "name": "Head", "components": [{ "component": "SkinnedMeshRenderer" }, )", R"("rigRoot")",
               "Zombie_1/Model: Ragdoll.rigRoot",
               "'Rig' holds 5 colliders and 6 rigid bodies: the rig is switched in pairs, one collider per body",
               "", nullptr, ZombieCopies}),
    rules_test::BrokenName);

// The text ends with a comma, so it can go only in front of another wave. The line break after
// each wave moves the one that follows to a line of its own, which lets a report be tied to it.
std::string EmptyWaves(int count) {
    std::string waves;
    for (int i = 0; i < count; ++i) waves += R"({ "enemies": [] },
        )";
    return waves;
}

// Both lists end up one over the limit: 99 + 2 = 101 waves, and 99 + 2 = 101 lines in the wave
// that used to be first. That wave now has index 99, so it is the 100th and is kept, and its own
// list is still reported; one more wave in front would push it past the limit.
TEST_F(EnemyRules, MoreWavesOrLinesThanASpawnerRunsAreRefusedAtTheList) {
    // 99 empty waves before the two, and 99 empty lines before the first's two.
    std::string lines;
    // Lines with a count of 0 cause no report of their own, so the list's length is the one thing
    // wrong. They carry no line break, which keeps them on the line of their wave.
    for (int i = 0; i < 99; ++i) lines += R"({ "enemyType": "Zombie_1", "count": 0 }, )";
    Replace(Level, R"({ "enemies": [{ "enemyType": "Zombie_1", "count": 2 })",
            EmptyWaves(99) + R"({ "enemies": [)" + lines + R"({ "enemyType": "Zombie_1", "count": 2 })");
    // The spawner's list is reported before the wave's. The second place is found by a wave that
    // starts with a line of count 0, which the 99 empty waves do not match. The extra parentheses
    // keep the comma between the two strings from splitting the macro's arguments.
    EXPECT_EQ(Validate(), (std::vector<std::string>{
                              At(Level, R"("_waves")") +
                                  ": Level/Spawner: EnemySpawner._waves: holds 101 waves: a spawner runs at most 100, "
                                  "so the waves after the 100th are dropped",
                              At(Level, R"({ "enemies": [{ "enemyType": "Zombie_1", "count": 0 }, )") +
                                  ": Level/Spawner: EnemySpawner._waves[99].enemies: holds 101 lines: a wave holds at "
                                  "most 100, so the lines after the 100th are dropped"}));
}

// Level variants write their waves as an override of the level they build on: a refusal names the
// line of the entry in the variant's own file.
TEST_F(EnemyRules, AWaveOverriddenInALevelVariantIsRefusedAtItsEntry) {
    const std::string variant = "prefabs/levels/level_2.json";
    // The override key names the child, the component and the field, and its list takes the place
    // of the base level's waves. The indexes in the report count in the new list: the second
    // wave's second line is _waves[1].enemies[1]. The lines of 4 and 3 zombies are within the
    // limits and stay silent.
    Write(variant, R"({
  "prefab": "prefabs/levels/level.json",
  "name": "Level_2",
  "overrides": {
    "Spawner:EnemySpawner._waves": [
      { "enemies": [{ "enemyType": "Zombie_1", "count": 4 }] },
      { "enemies": [
        { "enemyType": "Zombie_1", "count": 3 },
        { "enemyType": "Zombie_2", "count": 2147483647 }
      ] }
    ]
  }
}
)");
    EXPECT_EQ(Validate(), std::vector<std::string>{At(variant, R"("count": 2147483647)") +
                                                   ": Level_2/Spawner: EnemySpawner._waves[1].enemies[1].count: is "
                                                   "2147483647: a wave line brings at most 1000 zombies, so it "
                                                   "brings none"});
}

TEST_F(EnemyRules, AScenePoolingForWavesNeedsEveryZombieKind) {
    // The comma and line break go out with the entry, so the list stays valid JSON. The level's
    // second wave brings Zombie_3, the kind taken away here.
    Replace(Scene, PoolEntry("Zombie_3", "EnemyCombatBehaviour", "prefabs/enemies/zombie_3.json") + ",\n", "");
    // A missing entry has no line to point at, so the report is on the component that holds the
    // list.
    EXPECT_EQ(Validate(), std::vector<std::string>{At(Scene, R"("component": "PoolCreateController")") +
                                                   ": Pools: PoolCreateController._pools: has no ComponentPool of "
                                                   "EnemyCombatBehaviour for 'Zombie_3': the waves take one, and find "
                                                   "none (\"Pool doesn't exists!\")"});
}

// The plain spawner clones without pools and its clones stay: it needs something to clone, a place
// for them, a pause and an end.
class PlainSpawnerProblems : public rules_test::BrokenCases<EnemyRules> {};

TEST_P(PlainSpawnerProblems, AreOneLine) { ExpectTheOneProblem(); }

constexpr const char* PlainComponent = R"("component": "Spawner")";

// The two limit cases sit right beside the range 0 to 5000: -1 makes no clones and 5001 stops at
// 5000. LineNotSet adds null as a second entry, so the report is on _lines[1] and the good entry
// at 0 stays out of it.
INSTANTIATE_TEST_SUITE_P(
    PlainSpawner, PlainSpawnerProblems,
    ::testing::Values(
        Broken{"NothingToClone", PlainSpawner, R"("enemy": "prefabs/enemies/zombie.json", )", "", PlainComponent,
               "Plain: Spawner.enemy", "is not set: the spawner has nothing to clone"},
        Broken{"NoLines", PlainSpawner, R"("_lines": ["#Line"], )", "", PlainComponent, "Plain: Spawner._lines",
               "is empty: the spawner has nowhere to place its clones"},
        Broken{"LineNotSet", PlainSpawner, R"(["#Line"])", R"(["#Line", null])", PlainComponent,
               "Plain: Spawner._lines[1]", "is not set"},
        Broken{"NoCoolDown", PlainSpawner, R"("_coolDown": 1)", R"("_coolDown": 0)", PlainComponent,
               "Plain: Spawner._coolDown",
               "is 0: the time between two clones is above 0 seconds, or the spawner clones every frame"},
        Broken{"NegativeLimit", PlainSpawner, R"("_spawnLimit": 20)", R"("_spawnLimit": -1)", PlainComponent,
               "Plain: Spawner._spawnLimit", "is -1: a spawner makes 0 clones or more, so it makes none"},
        Broken{"LimitOverTheBudget", PlainSpawner, R"("_spawnLimit": 20)", R"("_spawnLimit": 5001)", PlainComponent,
               "Plain: Spawner._spawnLimit", "is 5001: a spawner makes at most 5000 clones, so it stops there"}),
    rules_test::BrokenName);

}  // namespace
}  // namespace enemy_rules_test
