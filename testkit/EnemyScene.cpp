/*
 * Adds zombies, a level, a base and a wave spawner to the board that BoardScene has already built.
 * The zombie and body-part prefabs become pools keyed by name, and later lookups and spawns go
 * through those names. The level is made before the base and the spawner because both are parented
 * to it and refer to it. Zombies then enter either through the spawner's waves or one at a time
 * through SpawnZombie.
 */
#include "testkit/EnemyScene.h"

#include <stdexcept>
#include <algorithm>

#include "engine/assets/LoadReport.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyGfx.h"

namespace testkit {
namespace {

// Names the pool of a kind. It has to match the enum's own name for that kind, such as Zombie_1,
// since spawning asks the pools by the enum name.
std::string ZombieName(int kind) { return "Zombie_" + std::to_string(kind); }

}  // namespace

EnemyScene::EnemyScene(Sizes sizes, const TemplateOverrides& overrides) : BoardScene(sizes.vehiclesPerPool, overrides) {
    LoadEnemyPrefabs(sizes);
    BuildLevel();
    PlaceBase();
    BuildSpawner();
}

// Both events are static and would otherwise keep this scene's handlers for the next one. This
// body runs before the members and the board are destroyed.
EnemyScene::~EnemyScene() {
    game::EnemyCombatBehaviour::OnDeathEvent.Clear();
    game::LevelBehaviour::Started.Clear();
}

void EnemyScene::LoadEnemyPrefabs(const Sizes& sizes) {
    engine::LoadReport report;
    for (int kind = 1; kind <= ZombieKinds; ++kind) {
        engine::SceneObject* prefab =
            assets->LoadPrefab("prefabs/enemies/zombie_" + std::to_string(kind) + ".json", report);
        // Stops at the first prefab that fails; the error is raised once, after both loops, from
        // the collected report.
        if (!prefab) break;
        zombieTemplates[static_cast<std::size_t>(kind - 1)] = prefab->GetComponent<game::EnemyCombatBehaviour>();
        pools->CreateObjectPool<game::EnemyCombatBehaviour>(ZombieName(kind), *prefab, sizes.zombiesPerPool);
    }
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        engine::SceneObject* prefab = assets->LoadPrefab("prefabs/enemies/parts/" + std::string(key) + ".json", report);
        if (!prefab) break;
        pools->CreateObjectPool<game::BodyPart>(key, *prefab, sizes.partsPerPool);
    }
    // One report line is enough to throw, even when each prefab was returned.
    if (!report.Lines().empty()) throw std::runtime_error("the zombie prefabs do not load: " + report.Lines().front());
}

void EnemyScene::BuildLevel() {
    engine::SceneObject& object = world.scene().CreateObject("Level");
    level = object.AddComponent<game::LevelBehaviour>();
    engine::SceneObject& managerObject = world.scene().CreateObject("GameManager", &object.transform());
    // Inactive until the level is assigned, so the manager is first active with its level set.
    managerObject.SetActive(false);
    gameManager = managerObject.AddComponent<game::GameManager>();
    gameManager->_levelBehaviour = level;
    managerObject.SetActive(true);
}

// The shipped base, as a level places it.
void EnemyScene::PlaceBase() {
    engine::LoadReport report;
    engine::SceneObject* prefab = assets->LoadPrefab("prefabs/enemies/base.json", report);
    if (!prefab) throw std::runtime_error("the base does not load");
    engine::SceneObject& base = world.scene().Instantiate(*prefab, &level->transform());
    tower = base.GetComponent<game::TowerScript>();
    tower->_levelBehaviour = level;
}

void EnemyScene::BuildSpawner() {
    engine::SceneObject& spawnerObject = world.scene().CreateObject("EnemySpawner", &level->transform());
    spawnerObject.SetActive(false);
    spawner = spawnerObject.AddComponent<game::EnemySpawner>();
    spawner->_levelBehaviour = level;
    spawner->startWithLevel = false;  // waves are the tests' to start
    spawner->_waveCooldown = 1.0f;
    spawner->_entitySpawnCooldown = 0.5f;
    remainingText = world.scene().CreateObject("Remaining", &spawnerObject.transform()).AddComponent<engine::Text>();
    spawner->remainingText = remainingText;
    for (const auto& [point, path] : paths->_spawnPointPaths) {
        // Matches each spawn point to a lane by path and stores it under the lane's index, so that
        // spawnPoints[2] belongs to lane 2 whatever order the map is walked in. A point whose path
        // is no lane's is passed over.
        const auto at = std::find_if(lanes.begin(), lanes.end(), [&path](const Lane& lane) { return lane.path == path; });
        if (at != lanes.end()) spawnPoints[static_cast<std::size_t>(at - lanes.begin())] = point->sceneObject();
    }
    for (const auto& point : spawnPoints) spawner->_spawnPoints.push_back(point);
    // Enabled once its spawn points are in, as a loaded level is.
    spawnerObject.SetActive(true);
}

void EnemyScene::SetWaves(const std::vector<std::vector<std::pair<game::EnemyType, int>>>& waves) {
    engine::SceneObject& object = spawner->sceneObject();
    // The spawner is switched off while its list is replaced, so it becomes active again with the
    // complete set. Earlier waves are dropped, and an empty argument leaves none.
    object.SetActive(false);
    spawner->_waves.clear();
    for (const auto& lines : waves) {
        game::Wave wave;
        for (const auto& [type, count] : lines) wave.enemies.push_back({type, count, 0});
        spawner->_waves.push_back(std::move(wave));
    }
    object.SetActive(true);
}

// Throws if there is no pool of that name or if the pool holds another component type.
const EnemyScene::ZombiePool& EnemyScene::PoolOf(game::EnemyType type) const {
    const auto& entry = pools->EntityItemPools().at(ZombieName(static_cast<int>(type)));
    return dynamic_cast<const ZombiePool&>(*entry);
}

// The key must be one of EnemyGfx::BodyPartKeys, for which pools were made on loading. It is
// looked up as a view, without building a string.
const EnemyScene::PartPool& EnemyScene::PartPoolOf(std::string_view key) const {
    const auto& entry = pools->EntityItemPools().find(key)->second;
    return dynamic_cast<const PartPool&>(*entry);
}

int EnemyScene::PartsOut() const {
    int out = 0;
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys)
        out += static_cast<int>(PartPoolOf(key).ActiveObjects().size());
    return out;
}

void EnemyScene::Play() {
    // Set before StartGame, so that whatever it calls finds the level already in play.
    level->levelState = game::LevelState::Game;
    level->StartGame();
}

game::EnemyCombatBehaviour& EnemyScene::SpawnZombie(game::EnemyType type, int lane, float along) {
    auto* zombie =
        pools->GetObjectItem<game::EnemyCombatBehaviour>(EngineEnumInfo(type).NameOf(static_cast<int>(type)));
    if (!zombie) throw std::runtime_error("no zombie of kind " + std::to_string(static_cast<int>(type)));
    engine::Path& path = *lanes.at(static_cast<std::size_t>(lane)).path;
    // The largest path position is the end at the entry cell, and `along` is added to its z. With
    // the default of 10 the zombie stands 10 units up the lane. EnemyPlay::SpawnAlong measures the
    // other way, from the path's start.
    const glm::vec3 entry = path.EvaluatePosition(path.MaxPosition(engine::PathUnits::PathUnits));
    zombie->transform().position(entry + glm::vec3(0.0f, 0.0f, along));
    zombie->SetEnemy(&path);
    return *zombie;
}

}  // namespace testkit
