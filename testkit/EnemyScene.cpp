#include "testkit/EnemyScene.h"

#include <stdexcept>
#include <unistd.h>

#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyGfx.h"

namespace testkit {
namespace {

std::string ZombieName(int kind) { return "Zombie_" + std::to_string(kind); }

}  // namespace

std::filesystem::path EnemyScene::AssetsFolder() {
    std::error_code error;
    std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) at = std::filesystem::current_path();
    for (; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "assets" / "project.json")) return at / "assets";
    }
    throw std::runtime_error("no assets folder above the running program");
}

EnemyScene::EnemyScene(Sizes sizes) : BoardScene(sizes.vehiclesPerPool) {
    engine::Layers::SetName(EnemyLayer, "Enemy");
    engine::Layers::SetName(RagdollLayer, "Ragdoll");
    LoadEnemyPrefabs(sizes);
    BuildLevel();
    BuildBase();
    BuildSpawnPoints();
}

EnemyScene::~EnemyScene() {
    game::EnemyCombatBehaviour::OnDeathEvent.Clear();
    game::LevelBehaviour::Started.Clear();
}

void EnemyScene::LoadEnemyPrefabs(const Sizes& sizes) {
    database = std::make_unique<engine::AssetDatabase>(world, AssetsFolder());
    engine::LoadReport report;
    for (int kind = 1; kind <= ZombieKinds; ++kind) {
        engine::SceneObject* prefab =
            database->LoadPrefab("prefabs/enemies/zombie_" + std::to_string(kind) + ".json", report);
        if (!prefab) break;
        auto* zombie = prefab->GetComponent<game::EnemyCombatBehaviour>();
        zombieTemplates[static_cast<std::size_t>(kind - 1)] = zombie;
        pools->CreateObjectPool<game::EnemyCombatBehaviour>(ZombieName(kind), *prefab, sizes.zombiesPerPool);
    }
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        engine::SceneObject* prefab =
            database->LoadPrefab("prefabs/enemies/parts/" + std::string(key) + ".json", report);
        if (!prefab) break;
        pools->CreateObjectPool<game::BodyPart>(key, *prefab, sizes.partsPerPool);
    }
    if (!report.Lines().empty()) throw std::runtime_error("the zombie prefabs do not load: " + report.Lines().front());
}

void EnemyScene::BuildLevel() {
    engine::SceneObject& object = world.scene().CreateObject("Level");
    level = object.AddComponent<game::LevelBehaviour>();
    engine::SceneObject& managerObject = world.scene().CreateObject("GameManager", &object.transform());
    managerObject.SetActive(false);
    gameManager = managerObject.AddComponent<game::GameManager>();
    gameManager->_levelBehaviour = level;
    managerObject.SetActive(true);

    engine::SceneObject& spawnerObject = world.scene().CreateObject("EnemySpawner", &object.transform());
    spawnerObject.SetActive(false);
    spawner = spawnerObject.AddComponent<game::EnemySpawner>();
    spawner->_levelBehaviour = level;
    spawner->startWithLevel = false;  // waves are the tests' to start
    spawner->_waveCooldown = 1.0f;
    spawner->_entitySpawnCooldown = 0.5f;
    remainingText = world.scene().CreateObject("Remaining", &spawnerObject.transform()).AddComponent<engine::Text>();
    spawner->remainingText = remainingText;
}

void EnemyScene::BuildBase() {
    engine::SceneObject& object = world.scene().CreateObject("Base");
    object.SetActive(false);
    object.tag(std::string(game::EnemyCombatBehaviour::BaseTag));
    // Above a vehicle's height, as in the shipped base, so that only zombies reach it.
    object.transform().position({3.5f, 1.5f, BaseZ});
    auto& trigger = object.AddComponent<engine::BoxCollider>();
    trigger.size({9.0f, 0.8f, 0.4f});
    trigger.isTrigger(true);
    tower = object.AddComponent<game::TowerScript>();
    tower->_levelBehaviour = level;
    object.SetActive(true);
}

void EnemyScene::BuildSpawnPoints() {
    for (int i = 0; i < LaneCount; ++i) {
        const engine::Path& path = *lanes[static_cast<std::size_t>(i)].path;
        engine::SceneObject& point = world.scene().CreateObject("Spawn" + std::to_string(i));
        point.transform().position(path.EvaluatePosition(0.0f));
        spawnPoints[static_cast<std::size_t>(i)] = point;
        paths->_spawnPointPaths[engine::Ref<engine::Transform>(point.transform())] = lanes[static_cast<std::size_t>(i)].path;
        spawner->_spawnPoints.emplace_back(point);
    }
    // Enabled once its spawn points and waves are in, as a loaded level is.
    spawner->sceneObject().SetActive(true);
}

void EnemyScene::SetWaves(const std::vector<std::vector<std::pair<game::EnemyType, int>>>& waves) {
    engine::SceneObject& object = spawner->sceneObject();
    object.SetActive(false);
    spawner->_waves.clear();
    for (const auto& lines : waves) {
        game::Wave wave;
        for (const auto& [type, count] : lines) wave.enemies.push_back({type, count, 0});
        spawner->_waves.push_back(std::move(wave));
    }
    object.SetActive(true);
}

const EnemyScene::ZombiePool& EnemyScene::PoolOf(game::EnemyType type) const {
    const auto& entry = pools->EntityItemPools().at(ZombieName(static_cast<int>(type)));
    return dynamic_cast<const ZombiePool&>(*entry);
}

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
    level->levelState = game::LevelState::Game;
    level->StartGame();
}

game::EnemyCombatBehaviour& EnemyScene::SpawnZombie(game::EnemyType type, int lane, float along) {
    auto* zombie =
        pools->GetObjectItem<game::EnemyCombatBehaviour>(EngineEnumInfo(type).NameOf(static_cast<int>(type)));
    if (!zombie) throw std::runtime_error("no zombie of kind " + std::to_string(static_cast<int>(type)));
    engine::Path& path = *lanes.at(static_cast<std::size_t>(lane)).path;
    const glm::vec3 entry = path.EvaluatePosition(path.MaxPosition(engine::PathUnits::PathUnits));
    zombie->transform().position(entry + glm::vec3(0.0f, 0.0f, along));
    zombie->SetEnemy(&path);
    return *zombie;
}

}  // namespace testkit
