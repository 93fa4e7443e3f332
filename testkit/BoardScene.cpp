/*
 * Assembles the merge board from the game's real assets in a world of its own, for tests and for
 * scripted play through the pointer. The constructor does the whole setup in a fixed order, in
 * which later steps use what earlier ones loaded. Loading problems throw with the asset or object
 * named in the message. Afterwards callers aim gestures with ScreenOf and LanePoint. The screen
 * size, the layers and the game's static events are shared by the process and the destructor
 * clears the last two, so the lives of two scenes must not overlap.
 */
#include "testkit/BoardScene.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/path/PathCart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/board/EntityMergeController.h"
#include "game/board/InputController.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/level/LevelAdjustor.h"
#include "game/stats/StatItem.h"
#include "game/vehicles/Rotation.h"
#include "game/vehicles/SemgentLayerChange.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace testkit {
namespace {

// The game's own content, read from the source tree.
const std::filesystem::path AssetsFolder = std::filesystem::path(CRUSHLANE_SOURCE_DIR) / "assets";

std::string Lines(const engine::LoadReport& report) {
    std::string text;
    for (const std::string& line : report.Lines()) text += "\n  " + line;
    return text;
}

engine::Transform& Child(const engine::SceneObject& root, const std::string& path) {
    const engine::Transform* at = &root.transform();
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // The last name has no slash after it, so npos is cut down to the path's length.
        // "Lanes/Lane0" gives the ends 5 and 11; begin is then 12, past the length of 11, and the
        // loop stops.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        at = at->Find(std::string_view(path).substr(begin, end - begin));
        if (!at) throw std::runtime_error("testkit: the board prefab has no '" + path + "'");
        begin = end + 1;
    }
    return const_cast<engine::Transform&>(*at);
}

template <class T>
T& PartOf(const engine::Transform& object, const std::string& what) {
    T* part = object.sceneObject().GetComponent<T>();
    if (!part) throw std::runtime_error("testkit: '" + object.sceneObject().name() + "' has no " + what);
    return *part;
}

}  // namespace

BoardScene::BoardScene(int vehiclesPerPool, const TemplateOverrides& overrides) {
    for (int level = 1; level <= VehicleLevels; ++level) {
        // PoolOf looks pools up by these names, while BuildPools files them under the prefab
        // roots' own names, so the root of level 1 has to be called Vehicle_1, and so on.
        vehicleNames_[static_cast<std::size_t>(level - 1)] = "Vehicle_" + std::to_string(level);
    }
    // Set before anything is projected, because the points from ScreenOf depend on this size as
    // well as on the camera.
    engine::Screen::SetSize(1080, 1920);
    // Systems are added before the first frame, never from inside one.
    engine::PhysicsWorld::Of(world);
    engine::TweenRunner::Of(world);
    script = &engine::PointerScript::Of(world);

    LoadProject();
    BuildCamera();
    LoadVehicleTemplates();
    // Overrides run after the templates load but before their values are read and the pools are
    // made from them, so a change shows both in the scene's fields and in the pooled vehicles.
    if (overrides) overrides(*this);
    ReadVehicleValues();
    BuildPools(vehiclesPerPool);
    LoadBoard();
    BuildStats();
}

BoardScene::~BoardScene() {
    // These events and the layer table are static and outlive the scene; handlers left in them
    // would carry over to the next scene built in the same process.
    game::LevelAdjustor::LevelDisposed.Clear();
    game::LevelAdjustor::LevelCreated.Clear();
    game::EntityMergeController::OnEntityCreated.Clear();
    engine::Layers::Reset();
}

void BoardScene::LoadProject() {
    assets = std::make_unique<engine::AssetDatabase>(world, AssetsFolder);
    engine::LoadReport report;
    if (!assets->LoadProject(report)) throw std::runtime_error("testkit: the project table did not load:" + Lines(report));
    // The kit's layer numbers are constants while the names come from the project, so a renumbered
    // project stops here instead of running on the wrong layers.
    const std::pair<int, const char*> expected[] = {
        {EntityLayer, "Entity"}, {GridBoxLayer, "GridBox"}, {GameGridLayer, "GameGrid"}, {RayBlockLayer, "UI"}};
    for (const auto& [layer, name] : expected) {
        if (engine::Layers::Name(layer) != name) {
            throw std::runtime_error("testkit: layer " + std::to_string(layer) + " of the project is '" +
                                     engine::Layers::Name(layer) + "', the kit expects '" + name + "'");
        }
    }
}

engine::SceneObject& BoardScene::LoadPrefab(const std::string& path) {
    engine::LoadReport report;
    engine::SceneObject* root = assets->LoadPrefab(path, report);
    // A root that comes back along with errors is refused too, so no half-loaded prefab gets into
    // the scene.
    if (!root || report.HasErrors()) throw std::runtime_error("testkit: " + path + " did not load:" + Lines(report));
    return *root;
}

const BoardScene::VehiclePool& BoardScene::PoolOf(int level) const {
    // Levels count from 1 and slots from 0. Level 0 would turn into a huge index, which at()
    // rejects.
    const auto& entry = pools->EntityItemPools().at(vehicleNames_.at(static_cast<std::size_t>(level - 1)));
    return dynamic_cast<const VehiclePool&>(*entry);
}

glm::vec2 BoardScene::ScreenOf(const glm::vec3& worldPoint) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

glm::vec2 BoardScene::ScreenOf(const engine::Component& item) const { return ScreenOf(item.transform().position()); }

glm::vec2 BoardScene::LanePoint(int index, float along) const {
    const glm::vec3 entry = lanes.at(static_cast<std::size_t>(index)).cell->transform().position();
    // A lane runs along +z from its entry cell, so an `along` of 16 is a point 16 units up the
    // lane.
    return ScreenOf(entry + glm::vec3(0.0f, 0.0f, along));
}

game::Entity_Vehicle& BoardScene::Buy(int level) {
    // EntityType counts from 0, so level 3 is value 2.
    vehicles->VehicleType(static_cast<game::EntityType>(level - 1));
    if (!vehicles->CreateEntity()) {
        throw std::runtime_error("the purchase of a level " + std::to_string(level) + " vehicle was refused");
    }
    // The new vehicle is expected at the end of the list. It is picked before the step, so
    // whatever the step does to the list cannot change which one is returned.
    auto& bought = dynamic_cast<game::Entity_Vehicle&>(*vehicles->entityList.back());
    world.Step();
    return bought;
}

engine::SceneObject& BoardScene::AddLaneWall(int index, float along, const std::string& tag) {
    const glm::vec3 entry = lanes.at(static_cast<std::size_t>(index)).cell->transform().position();
    engine::SceneObject& wall = world.scene().CreateObject(tag);
    wall.tag(tag);
    wall.transform().position(entry + glm::vec3(0.0f, 0.5f, along));
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.size({1.8f, 2.0f, 0.5f});  // as wide as the lane
    // A trigger reports the overlap without pushing back, so the wall does not stop a vehicle by
    // force.
    box.isTrigger(true);
    return wall;
}

// Where the game scene (assets/scenes/game.json) puts its camera.
void BoardScene::BuildCamera() {
    engine::SceneObject& object = world.scene().CreateObject("Main Camera");
    object.tag("MainCamera");
    object.transform().position({0.0f, 16.0f, -14.0f});
    object.transform().rotation(engine::QuatFromEuler({50.0f, 0.0f, 0.0f}));
    camera = object.AddComponent<engine::Camera>();
    camera->fieldOfView(50.0f);
}

void BoardScene::LoadVehicleTemplates() {
    for (int level = 1; level <= VehicleLevels; ++level) {
        engine::SceneObject& root = LoadPrefab("prefabs/vehicles/vehicle_" + std::to_string(level) + ".json");
        auto* vehicle = root.GetComponent<game::Entity_Vehicle>();
        if (!vehicle || !vehicle->mergeData.Get()) {
            throw std::runtime_error("testkit: vehicle " + std::to_string(level) + " has no Entity_Vehicle with merge data");
        }
        // Both lists grow together and in level order, which puts level n at index n - 1 in each.
        templates.emplace_back(*vehicle);
        mergeData.push_back(vehicle->mergeData.Get());
    }
}

void BoardScene::ReadVehicleValues() {
    // One template supplies all these values and they are read once, so an override that changes
    // only the other templates does not show in them.
    const auto& combat = TemplatePart<game::Vehicle_Combat>(1);
    const auto& run = TemplatePart<game::Vehicle_MovementOnLine>(1);
    vehicleMaxHealth = combat._maxHealt;
    destroyWallTag = combat._destroyWallTag;
    vehicleLaneSpeed = run._speed;
    vehiclePathOffset = run._pathOffSet;
    laneScale = run._lineScale;
    boardScale = TemplatePart<game::Entity_Vehicle>(1)._defaultScale;
    wheelDegreesPerStep = run._vehicleWheelRotate->_speed;
}

void BoardScene::BuildPools(int vehiclesPerPool) {
    pools = world.scene().CreateObject("Pools").AddComponent<game::Pool::PoolManager>();
    for (const engine::Ref<game::Entity_Vehicle>& vehicle : templates) {
        pools->CreateObjectPool<game::Entity>(vehicle->sceneObject().name(), vehicle->sceneObject(), vehiclesPerPool);
    }
}

void BoardScene::LoadBoard() {
    // The board in play is an instance, separate from the loaded prefab. The three controllers are
    // looked for on its root object, the lane parts by name below it.
    engine::SceneObject& root = world.scene().Instantiate(LoadPrefab("prefabs/board/board.json"));
    board = PartOf<game::VehicleGridController>(root.transform(), "VehicleGridController");
    vehicles = PartOf<game::VehicleController>(root.transform(), "VehicleController");
    paths = PartOf<game::PathController>(root.transform(), "PathController");
    for (int i = 0; i < LaneCount; ++i) {
        const std::string lanePath = "Lanes/Lane" + std::to_string(i);
        Lane& lane = lanes[static_cast<std::size_t>(i)];
        lane.cell = PartOf<game::GridBox>(Child(root, lanePath), "GridBox");
        lane.highlight = lane.cell->_highlight;
        lane.path = PartOf<engine::Path>(Child(root, lanePath + "/Path"), "Path");
        lane.road = PartOf<engine::RoadExtruder>(Child(root, lanePath + "/Road"), "RoadExtruder");
    }
}

void BoardScene::BuildStats() {
    engine::SceneObject& object = world.scene().CreateObject("Stats");
    // Kept inactive until all three rows are in statItems, so the manager does not go live with a
    // partly filled table. Other stat types get no row here.
    object.SetActive(false);
    stats = object.AddComponent<game::StatsManager>();
    for (game::StatType type :
         {game::StatType::Killed_Enemies, game::StatType::Merged_Vehicles, game::StatType::Purchased_Vehicles}) {
        engine::SceneObject& row = world.scene().CreateObject("Row", &object.transform());
        auto& item = row.AddComponent<game::StatItem>();
        item._itemName = world.scene().CreateObject("Name", &row.transform()).AddComponent<engine::Text>();
        item._valueText = world.scene().CreateObject("Value", &row.transform()).AddComponent<engine::Text>();
        stats->statItems[type] = item;
    }
    object.SetActive(true);
}

}  // namespace testkit
