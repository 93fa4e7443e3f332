#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyType.h"
#include "game/level/GameManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/TowerScript.h"
#include "game/pool/ComponentPool.h"
#include "testkit/BoardScene.h"

namespace testkit {

// The shipped board with zombies: the shipped zombie and body-part prefabs pooled by kind and by
// key, the shipped base across the lanes' ends, a level with its game manager, and a wave spawner
// without waves that places its zombies at the board's spawn points (each mapped to its lane's
// path). Nothing has seen a frame when the constructor returns; the level is in `Start`.
class EnemyScene : public BoardScene {
public:
    static constexpr int ZombieKinds = 4;

    using ZombiePool = game::Pool::ComponentPool<game::EnemyCombatBehaviour>;
    using PartPool = game::Pool::ComponentPool<game::BodyPart>;

    struct Sizes {
        int zombiesPerPool = 4;
        int partsPerPool = 6;
        int vehiclesPerPool = 4;
    };

    explicit EnemyScene(Sizes sizes, const TemplateOverrides& overrides = {});
    EnemyScene() : EnemyScene(Sizes{}) {}
    ~EnemyScene();

    const ZombiePool& PoolOf(game::EnemyType type) const;
    const PartPool& PartPoolOf(std::string_view key) const;
    int IdleZombies(game::EnemyType type) const { return static_cast<int>(PoolOf(type).DeactiveObjects().size()); }
    int ZombiesOut(game::EnemyType type) const { return static_cast<int>(PoolOf(type).ActiveObjects().size()); }
    int PartsOut() const;
    using BoardScene::IdleInPool;
    using BoardScene::OutOfPool;
    using BoardScene::PoolOf;

    // The level is played from now on, and its start is announced.
    void Play();
    // A zombie of `type` from its pool, placed `along` units up lane `lane` from its path's end (its
    // entry cell) and given the lane's path, as the spawner does.
    game::EnemyCombatBehaviour& SpawnZombie(game::EnemyType type, int lane = 0, float along = 10.0f);
    // Makes the spawner's waves: each inner list a wave, each pair a line (kind, count).
    void SetWaves(const std::vector<std::vector<std::pair<game::EnemyType, int>>>& waves);

    engine::Ref<game::LevelBehaviour> level;
    engine::Ref<game::GameManager> gameManager;
    engine::Ref<game::TowerScript> tower;  // on the shipped base
    engine::Ref<game::EnemySpawner> spawner;
    engine::Ref<engine::Text> remainingText;
    std::array<engine::Ref<engine::SceneObject>, LaneCount> spawnPoints{};
    std::array<engine::Ref<game::EnemyCombatBehaviour>, ZombieKinds> zombieTemplates{};

private:
    void LoadEnemyPrefabs(const Sizes& sizes);
    void BuildLevel();
    void PlaceBase();
    void BuildSpawner();
};

}  // namespace testkit
