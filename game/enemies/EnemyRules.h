#pragma once

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class BodyPart;
class EnemyCombatBehaviour;
class EnemyGfx;
class EnemyMovement;
class EnemyPoolManager;
class EnemySpawner;
class Ragdoll;
class Spawner;

namespace Pool {
class PoolCreateController;
}

// The data rules of the zombies and their waves, checked by `crushlane validate`: zombies set up as
// hits, walks and deaths expect them, body parts that can fly, waves that can be counted, spawn
// points with paths, and pools whose templates are of their own kind. Registered with the validator
// from EnemyRules.cpp, which also tells the pools which zombie and body-part item types the game
// takes.
class EnemyRules {
public:
    // A kind, a model, a walker and a body collider, all its own; the walker at rest until a spawn.
    static void CheckEnemy(const EnemyCombatBehaviour& enemy, const engine::ValidationContext& context,
                           engine::LoadReport& report);
    // All six body parts, each set and the model's own, a ragdoll and an animator with the three
    // triggers.
    static void CheckGfx(const EnemyGfx& gfx, const engine::ValidationContext& context, engine::LoadReport& report);
    static void CheckMovement(const EnemyMovement& movement, const engine::ValidationContext& context,
                              engine::LoadReport& report);
    static void CheckRagdoll(const Ragdoll& ragdoll, const engine::ValidationContext& context,
                             engine::LoadReport& report);
    // A body-part key, a mesh, and a Rigidbody of its own to fly off with.
    static void CheckBodyPart(const BodyPart& part, const engine::ValidationContext& context,
                              engine::LoadReport& report);
    // Cool-downs of 0 or more, and wave lines with count >= createdCount >= 0 of a real kind.
    static void CheckSpawner(const EnemySpawner& spawner, const engine::ValidationContext& context,
                             engine::LoadReport& report);
    // The plain spawner: a template to clone, lines to place clones at, a cool-down above 0 and a
    // bounded number of clones.
    static void CheckPlainSpawner(const Spawner& spawner, const engine::ValidationContext& context,
                                  engine::LoadReport& report);
    // In every level and scene: each spawner has spawn points and a level, and each spawn point has
    // a path in the level's PathController.
    static void CheckSpawnPoints(const engine::ValidationContext& context, engine::LoadReport& report);
    // A template for every kind it makes, and counts of 0 or more.
    static void CheckEnemyStore(const EnemyPoolManager& store, const engine::ValidationContext& context,
                                engine::LoadReport& report);
    // Zombie pools hold zombies of their own kind, body-part pools parts of their own key.
    static void CheckEnemyPools(const Pool::PoolCreateController& controller,
                                const engine::ValidationContext& context, engine::LoadReport& report);
    // Objects tagged "Base" have a trigger and a TowerScript; the tag table has "Base".
    static void CheckBases(const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game
