/*
 * Builds eight long lanes beside the board and keeps a steady number of zombies and vehicles
 * moving on them. The constructor lays the lanes, gives the pooled objects a first life, starts
 * the level and spreads the crowd. From then on BeforeFrame tops the load up before each step of
 * the world. Objects come from the scene's pools and go back to them, so the counts of what is out
 * are read from the pools, while kills arrive through the death event. Zombies and vehicles share
 * one lane counter, so both are dealt out over the lanes in turn.
 */
#include "testkit/EnemyPlay.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "game/board/Slot.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/EnemyGfx.h"
#include "game/enemies/EnemyMovement.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace testkit {
namespace {

// With eight lanes the centres stand at x = 20, 24 and so on up to 48.
constexpr float FirstLaneX = 20.0f;
constexpr float LaneSpacing = 4.0f;
constexpr float EntryZ = -2.0f;
// Vehicles leave play at a wall this far before the lanes' far end.
constexpr float WallBeforeEnd = 3.0f;

}  // namespace

// The sizes are worked out from the parameter, because scene is initialized before load_. With the
// default load each of the four zombie pools gets 2000 / 4 + 2000 / 16 = 625, each part pool 2000
// / 8 + 25 = 275, and each of the five vehicle pools 500 / 5 + 500 / 20 + 4 = 129.
EnemyPlay::EnemyPlay(Load load)
    // Room for the crowd and its dead, within the 5000 objects a scene's pools may make up front.
    : scene(EnemyScene::Sizes{load.zombies / EnemyScene::ZombieKinds + load.zombies / 16, load.zombies / 8 + 25,
                              load.vehicles / EnemyScene::VehicleLevels + load.vehicles / 20 + 4}),
      load_(load) {
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) {
        vehicleItemTypes_[static_cast<std::size_t>(level - 1)] = "Vehicle_" + std::to_string(level);
    }
    // Reserved up front so that filling the list between frames allocates nothing: this class's
    // own spawns stop at load.zombies.
    finished_.reserve(static_cast<std::size_t>(load.zombies));
    lived_.reserve(static_cast<std::size_t>(load.zombies + load.vehicles) * 4);
    // A fixed seed, set ahead of the first Range call below, makes the starting spread repeatable.
    engine::Random::InitState(7);
    BuildLongLanes();
    // The event is process-wide and the handler holds this object's address. The scene's
    // destructor clears the event, so the handler goes when this object does.
    game::EnemyCombatBehaviour::OnDeathEvent.Add(*scene.gameManager, [this](game::EnemyCombatBehaviour& zombie, bool byTower) {
        CountKill(zombie, byTower);
    });
    BringEveryPooledObjectOutOnce();
    scene.Play();
    // The crowd starts spread along the lanes.
    for (int i = 0; i < load.zombies; ++i) {
        // Distance counts from the far end of the path, so 0.1 is near the far end and 1.0 is at
        // the entry cell.
        SpawnAlong(engine::Random::Range(0.1f, 1.0f) * longLanes_[0].path->Length());
    }
}

void EnemyPlay::BuildLongLanes() {
    for (int i = 0; i < Lanes; ++i) {
        const float x = FirstLaneX + LaneSpacing * static_cast<float>(i);
        engine::SceneObject& laneObject = scene.world.scene().CreateObject("LongLane" + std::to_string(i));
        // Kept inactive until the slot is assigned, so that the GridBox is first active with its
        // slot in place.
        laneObject.SetActive(false);
        laneObject.tag("CombatLine");
        laneObject.transform().position({x, 0.0f, EntryZ});
        auto& cell = laneObject.AddComponent<game::GridBox>();
        engine::SceneObject& slot = scene.world.scene().CreateObject("Slot", &laneObject.transform());
        cell.slot = slot.AddComponent<game::Slot>();
        laneObject.SetActive(true);

        auto& path = scene.world.scene().CreateObject("LongPath" + std::to_string(i)).AddComponent<engine::Path>();
        // The first waypoint is the far end: with the default length the path goes from z = 600
        // over 300 to -2. Zombies walk in this direction.
        path.waypoints = {{x, 0.0f, load_.laneLength}, {x, 0.0f, load_.laneLength / 2.0f}, {x, 0.0f, EntryZ}};
        longLanes_[static_cast<std::size_t>(i)] = {cell, path};
        // The scene's path controller has to know the pair too, as it maps a lane's cell to its
        // path.
        scene.paths->_linePaths[engine::Ref<game::GridBox>(cell)] = path;
    }
    engine::SceneObject& wall = scene.world.scene().CreateObject(scene.destroyWallTag);
    wall.tag(scene.destroyWallTag);
    // One wall serves all the lanes: its middle is 20 + 4 * 7 / 2 = 34 and its width 4 * 8 + 2 =
    // 34, so it spans x = 17 to 51, past both outer lanes.
    const float middle = FirstLaneX + LaneSpacing * static_cast<float>(Lanes - 1) / 2.0f;
    wall.transform().position({middle, 0.5f, load_.laneLength - WallBeforeEnd});
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.size({LaneSpacing * Lanes + 2.0f, 2.0f, 0.5f});
    box.isTrigger(true);
}

// Every pooled object's first life (its first frame, when its components start and fill their
// lists) is over before play: the pools hand out their longest-idle object first, so otherwise
// first lives would go on long into play. The objects come out in batches, apart from one another,
// so that the physics world never holds them all at once.
void EnemyPlay::BringEveryPooledObjectOutOnce() {
    constexpr std::size_t Batch = 100;
    std::vector<game::EnemyCombatBehaviour*> zombies;
    std::vector<game::BodyPart*> parts;
    std::vector<game::Entity_Vehicle*> vehicles;
    const auto outOfTheWay = [](std::size_t at) {
        // A grid ten wide with 3 units between neighbours, far from board and lanes. Index 37
        // lands at x = -121, z = -109, and index 99, the last of a batch, at -127 on both axes.
        return glm::vec3(-100.0f - 3.0f * static_cast<float>(at % 10), 0.0f, -100.0f - 3.0f * static_cast<float>(at / 10));
    };
    // Steps the batch, records it while it is still out, returns it, then steps once more with the
    // batch gone. Recording has to come before the returns, since it looks at active objects. Just
    // one of the three lists is filled at a time, as each section below ends with a call of its
    // own.
    const auto liveOneFrame = [&] {
        scene.world.Step();
        PooledObjectsThatLived();
        for (game::EnemyCombatBehaviour* zombie : zombies) zombie->EnemyDestroy();
        for (game::BodyPart* part : parts) scene.pools->ReturnComponentObjectToPool<game::BodyPart>(part->type, *part);
        for (game::Entity_Vehicle* vehicle : vehicles) vehicle->DestroyEntity();
        zombies.clear();
        parts.clear();
        vehicles.clear();
        scene.world.Step();
    };
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind) {
        const auto type = static_cast<game::EnemyType>(kind);
        const std::string_view itemType = EngineEnumInfo(type).NameOf(kind);
        // The idle count is read once. Returned objects become idle again, so a loop that tested
        // the current size would not end.
        for (std::size_t idle = scene.PoolOf(type).DeactiveObjects().size(); idle > 0; --idle) {
            auto* zombie = scene.pools->GetObjectItem<game::EnemyCombatBehaviour>(itemType);
            zombie->transform().position(outOfTheWay(zombies.size()));
            zombies.push_back(zombie);
            if (zombies.size() == Batch) liveOneFrame();
        }
    }
    // Takes the remainder of the last batch. With 2500 zombies the 25 batches come out even and
    // this call steps an empty list; with 645 vehicles the matching call below handles the last
    // 45.
    liveOneFrame();
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        for (std::size_t idle = scene.PartPoolOf(key).DeactiveObjects().size(); idle > 0; --idle) {
            auto* part = scene.pools->GetObjectItem<game::BodyPart>(key);
            part->transform().position(outOfTheWay(parts.size()));
            parts.push_back(part);
            if (parts.size() == Batch) liveOneFrame();
        }
    }
    liveOneFrame();
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) {
        const std::string& itemType = vehicleItemTypes_[static_cast<std::size_t>(level - 1)];
        for (int idle = scene.IdleInPool(level); idle > 0; --idle) {
            auto* vehicle = dynamic_cast<game::Entity_Vehicle*>(scene.pools->GetObjectItem<game::Entity>(itemType));
            vehicle->transform().position(outOfTheWay(vehicles.size()));
            vehicles.push_back(vehicle);
            if (vehicles.size() == Batch) liveOneFrame();
        }
    }
    liveOneFrame();
}

void EnemyPlay::SpawnAlong(float distance) {
    // The kind with the fewest out, so that the crowd keeps a quarter of each kind (the weaker die
    // more often) and no kind's pool has to grow.
    auto type = game::EnemyType::Zombie_1;
    for (int kind = 2; kind <= EnemyScene::ZombieKinds; ++kind) {
        const auto candidate = static_cast<game::EnemyType>(kind);
        // On a tie the lower kind stays: with 3, 2, 2 and 5 out, kind 2 is chosen.
        if (scene.ZombiesOut(candidate) < scene.ZombiesOut(type)) type = candidate;
    }
    auto* zombie =
        scene.pools->GetObjectItem<game::EnemyCombatBehaviour>(EngineEnumInfo(type).NameOf(static_cast<int>(type)));
    // A pool that gives nothing leaves the lane counter and the spawn count as they were.
    if (!zombie) return;
    engine::Path& path = *longLanes_[static_cast<std::size_t>(nextLane_++ % Lanes)].path;
    zombie->transform().position(path.EvaluatePosition(distance, engine::PathUnits::Distance));
    zombie->SetEnemy(&path);
    ++zombiesSpawned;
}

void EnemyPlay::DropVehicle() {
    // The level with the fewest out, for the same reason as the zombie kinds.
    int level = 1;
    for (int candidate = 2; candidate <= EnemyScene::VehicleLevels; ++candidate) {
        if (scene.OutOfPool(candidate) < scene.OutOfPool(level)) level = candidate;
    }
    const std::string& itemType = vehicleItemTypes_[static_cast<std::size_t>(level - 1)];
    // The vehicle pools are typed on Entity, hence the cast. A null from the pool stays null
    // through it and is caught below.
    auto* vehicle = dynamic_cast<game::Entity_Vehicle*>(scene.pools->GetObjectItem<game::Entity>(itemType));
    if (!vehicle) return;
    game::GridBox& cell = *longLanes_[static_cast<std::size_t>(nextLane_++ % Lanes)].cell;
    // What a drop on the lane does.
    cell.PlaceItemOnSlot(*vehicle);
    vehicle->MergeAndMovement(false);
    vehicle->StartCrushMode();
    ++vehicleDrops;
}

// Collects first and destroys afterwards, because EnemyDestroy sends zombies back to their pools
// and so would change the active lists during the walk over them.
void EnemyPlay::RecycleZombiesAtPathEnd() {
    finished_.clear();
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind) {
        for (const auto& zombie : scene.PoolOf(static_cast<game::EnemyType>(kind)).ActiveObjects()) {
            // OnPath is tested before m_Path is used. The 0.01 allows for rounding at the end of
            // the path, and zombies no longer alive are left to go back by themselves.
            const game::EnemyMovement& walker = *zombie->_movement;
            if (zombie->isAlive && walker.OnPath() && walker.m_Position >= walker.m_Path->Length() - 0.01f)
                finished_.push_back(zombie);
        }
    }
    for (const auto& zombie : finished_) {
        zombie->EnemyDestroy();
        ++zombiesAtPathEnd;
    }
}

void EnemyPlay::BeforeFrame() {
    // Comes first so that places freed here can be filled in the same call.
    RecycleZombiesAtPathEnd();
    // Two percent of about 602 units puts new zombies some 12 units in, near z = 588, on the near
    // side of the wall at 597.
    const float farEnd = longLanes_[0].path->Length() * 0.02f;
    // The count is taken again for each spawn, so the loop stops exactly at the load. A gap of 100
    // zombies closes over three frames: 40, 40 and 20.
    for (int i = 0; i < load_.zombiesPerFrame && ZombiesOut() < load_.zombies; ++i) SpawnAlong(farEnd);
    for (int i = 0; i < load_.vehiclesPerFrame && VehiclesOut() < load_.vehicles; ++i) DropVehicle();
}

void EnemyPlay::CountKill(game::EnemyCombatBehaviour&, bool) { ++kills; }

std::vector<std::pair<std::string, int>> EnemyPlay::PlayCounts() const {
    return {{"kills", kills}, {"zombie spawns", zombiesSpawned}, {"vehicle drops", vehicleDrops}};
}

// Summed from the pools at each call, not kept in a counter, so it stays right when zombies return
// on their own.
int EnemyPlay::ZombiesOut() const {
    int out = 0;
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind)
        out += static_cast<int>(scene.PoolOf(static_cast<game::EnemyType>(kind)).ActiveObjects().size());
    return out;
}

int EnemyPlay::VehiclesOut() const {
    int out = 0;
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) out += scene.OutOfPool(level);
    return out;
}

// Idle plus active is everything the pools hold, so a rise during play means that a pool had to
// grow.
int EnemyPlay::ZombiesMade() const {
    int made = 0;
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind) {
        const EnemyScene::ZombiePool& pool = scene.PoolOf(static_cast<game::EnemyType>(kind));
        made += static_cast<int>(pool.ActiveObjects().size() + pool.DeactiveObjects().size());
    }
    return made;
}

int EnemyPlay::VehiclesMade() const {
    int made = 0;
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) made += scene.IdleInPool(level) + scene.OutOfPool(level);
    return made;
}

// Unlike the two counts above, this one takes in the body parts as well.
std::size_t EnemyPlay::PooledObjectsMade() const {
    std::size_t made = 0;
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind) {
        const EnemyScene::ZombiePool& pool = scene.PoolOf(static_cast<game::EnemyType>(kind));
        made += pool.ActiveObjects().size() + pool.DeactiveObjects().size();
    }
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        const EnemyScene::PartPool& pool = scene.PartPoolOf(key);
        made += pool.ActiveObjects().size() + pool.DeactiveObjects().size();
    }
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) made += static_cast<std::size_t>(scene.IdleInPool(level) + scene.OutOfPool(level));
    return made;
}

// Adds whatever is out right now to the set, so an object that leaves and returns between two
// calls is missed. Instance ids keep a reused object from counting twice. When the result equals
// PooledObjectsMade, each pooled object has been out.
std::size_t EnemyPlay::PooledObjectsThatLived() {
    for (int kind = 1; kind <= EnemyScene::ZombieKinds; ++kind) {
        for (const auto& zombie : scene.PoolOf(static_cast<game::EnemyType>(kind)).ActiveObjects())
            if (zombie) lived_.insert(zombie->GetInstanceID());
    }
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        for (const auto& part : scene.PartPoolOf(key).ActiveObjects())
            if (part) lived_.insert(part->GetInstanceID());
    }
    for (int level = 1; level <= EnemyScene::VehicleLevels; ++level) {
        for (const auto& vehicle : scene.BoardScene::PoolOf(level).ActiveObjects())
            if (vehicle) lived_.insert(vehicle->GetInstanceID());
    }
    return lived_.size();
}

}  // namespace testkit
