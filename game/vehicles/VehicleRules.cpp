/*
 * Checks the data of vehicles, lanes, paths and roads, and reports settings that would make a
 * vehicle misbehave on the board or on a lane. Most checks take one component and look at its own
 * fields and links. CheckLanes and CheckGameTags look across the project instead, because a lane's
 * fault can depend on vehicles and controllers found elsewhere. CheckLanes gathers its lane
 * problems in a list and reports them together at the end, so that copies of one fault can be
 * folded; the other checks write to the report at once. A static initializer registers them all
 * with the AssetValidator.
 */
#include "game/vehicles/VehicleRules.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/ValidationContext.h"
#include "engine/core/Transform.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"
#include "engine/path/RoadExtruder.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "game/board/GridBox.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/level/LevelBehaviour.h"
#include "game/runtime/ValidationTrees.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"
#include "game/vehicles/Rotation.h"
#include "game/vehicles/SemgentLayerChange.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"
#include "game/runtime/NumberText.h"

namespace game {

namespace {

// Two waypoints are the fewest that give a path a start and an end; CheckPaths applies this to
// lane paths and enemy paths alike.
constexpr std::size_t ShortestPath = 2;

// An unnamed layer is shown by its number, so index 9 with an empty name gives "layer 9", while a
// named one is put in quotes. The index is used with at(), so it must lie inside the project's
// layer table; LayerNames passes 0 to 31.
std::string LayerName(const engine::ValidationContext& context, int layer) {
    const std::string& name = context.database().project().layers.at(static_cast<std::size_t>(layer));
    return name.empty() ? "layer " + std::to_string(layer) : "'" + name + "'";
}

// Goes through the 32 bits of the mask from the lowest up. A mask with bits 3 and 5, where only 3
// has a name, gives that name in quotes, then a comma and "layer 5". An empty mask gives an empty
// string.
std::string LayerNames(const engine::ValidationContext& context, engine::LayerMask mask) {
    std::string names;
    for (int layer = 0; layer < 32; ++layer) {
        if (mask.Contains(layer)) names += (names.empty() ? "" : ", ") + LayerName(context, layer);
    }
    return names;
}

// A vehicle's parts must be its own: a link into another tree is a link to a template's part, which
// every copy of the vehicle would share.
void CheckOwnPart(const engine::Component& owner, const engine::Object* part, const engine::SceneObject* partObject,
                  const char* field, const engine::ValidationContext& context, engine::LoadReport& report) {
    // An unset link passes here without a word; whether it may be unset is for the calling check
    // to decide.
    if (!part || !partObject) return;
    if (&ValidationTrees::TopOf(*partObject) == &ValidationTrees::TopOf(owner.sceneObject())) return;
    context.Report(
        report, owner, field,
        "refers to '" + partObject->name() + "' outside this vehicle's tree: every copy would share that one");
}

// Unwraps the link for CheckOwnPart. The component's object is asked for only when there is a
// component, so an unset link does not dereference null.
template <class T>
void CheckOwnComponent(const engine::Component& owner, const engine::Ref<T>& part, const char* field,
                       const engine::ValidationContext& context, engine::LoadReport& report) {
    const T* target = part.Get();
    CheckOwnPart(owner, target, target ? &target->sceneObject() : nullptr, field, context, report);
}

// Walks the tree depth first and appends a parent before its children. It does not look at whether
// an object is active, so inactive lanes are collected too. The list is added to, not cleared,
// which lets CheckLanes gather the lanes of several roots in one list.
void CollectTagged(engine::SceneObject& object, std::string_view tag, std::vector<engine::SceneObject*>& found) {
    if (object.CompareTag(tag)) found.push_back(&object);
    for (const engine::Transform* child : object.transform().children())
        CollectTagged(child->sceneObject(), tag, found);
}

// The layers on which a lane can be hit: its colliders, and the road its extruders build (moved to
// "GameGrid" when a layer change follows the extruder).
std::set<int> SurfaceLayers(const engine::SceneObject& lane, const engine::ValidationContext& context) {
    std::set<int> layers;
    std::vector<engine::Collider*> colliders;
    lane.GetComponentsInChildren(colliders, /*includeInactive=*/true);
    for (const engine::Collider* collider : colliders) {
        // The search above includes inactive colliders, so this test decides which ones count,
        // judged within the lane's tree. A collider that fails it adds no layer.
        if (ValidationTrees::ActiveInTree(collider->sceneObject(), lane))
            layers.insert(collider->sceneObject().layer());
    }
    std::vector<SemgentLayerChange*> changes;
    lane.GetComponentsInChildren(changes, /*includeInactive=*/true);
    const auto& names = context.database().project().layers;
    const auto roadLayer = std::find(names.begin(), names.end(), SemgentLayerChange::RoadLayerName);
    std::vector<engine::RoadExtruder*> extruders;
    lane.GetComponentsInChildren(extruders, /*includeInactive=*/true);
    for (const engine::RoadExtruder* extruder : extruders) {
        // An extruder counts as moved when some layer change in the same lane names it in
        // _segmentExtrusion. A layer change placed outside the lane is not seen here.
        const bool moved = std::any_of(changes.begin(), changes.end(), [extruder](const SemgentLayerChange* change) {
            return change->_segmentExtrusion.Get() == extruder;
        });
        // With "GameGrid" at index 6 of the table, a moved road adds 6 and its own segmentLayer is
        // ignored; a road that is not moved adds segmentLayer. A moved road in a project without
        // that layer adds nothing, and CheckRoadLayer reports the missing name.
        if (moved && roadLayer != names.end()) {
            layers.insert(static_cast<int>(roadLayer - names.begin()));
        } else if (!moved) {
            layers.insert(extruder->segmentLayer);
        }
    }
    return layers;
}

// Compares the layers a lane can be hit on with the mask each vehicle uses to look for lanes; one
// shared layer is enough. A lane with no surface at all fails for the first vehicle that has a
// mask. With no vehicles in the list nothing is reported.
void CheckLaneSurface(const GridBox& cell, const std::vector<const MovementController_Vehicle*>& vehicles,
                      const engine::ValidationContext& context, std::vector<engine::ValidationContext::Problem>& problems) {
    const std::set<int> surfaces = SurfaceLayers(cell.sceneObject(), context);
    for (const MovementController_Vehicle* vehicle : vehicles) {
        const bool found = std::any_of(surfaces.begin(), surfaces.end(),
                                       [vehicle](int layer) { return vehicle->_gameAreaLayer.Contains(layer); });
        if (found || vehicle->_gameAreaLayer.value == 0) continue;  // an empty mask is the vehicle's own problem
        problems.push_back({&cell, {},
                            "no surface of this lane is on a layer of the _gameAreaLayer of '" +
                                vehicle->sceneObject().name() + "' (" + LayerNames(context, vehicle->_gameAreaLayer) +
                                "): vehicles are never dropped onto it"});
        // One problem per lane is enough, so the first vehicle that cannot hit it is named and the
        // rest are not tried.
        return;
    }
}

// A scene counts as whole without looking at its roots. Any other group is judged by its first
// root, which must exist and carry a LevelBehaviour itself; one on a child does not count.
bool IsWholeLevel(const ValidationTrees::Group& group) {
    return group.isScene || group.roots.front()->GetComponent<LevelBehaviour>() != nullptr;
}

// A lane the template's PathController leaves out is left out in every level made from it (and a
// lane's surface fault is in every copy of the lane): the problems are gathered so that the copies
// fold under the first one up the chain.
void CheckLanePaths(const ValidationTrees::Group& group, const std::vector<const GridBox*>& laneCells,
                    std::vector<engine::ValidationContext::Problem>& problems) {
    const std::vector<PathController*> controllers = ValidationTrees::ComponentsIn<PathController>(group);
    for (const GridBox* cell : laneCells) {
        // A cell counts as mapped when any controller of the group has it as a key. Only the key
        // matters here: an entry whose path is unset is reported by CheckPaths, so the same lane
        // is not reported for two reasons.
        const bool mapped = std::any_of(controllers.begin(), controllers.end(), [cell](const PathController* paths) {
            return paths->_linePaths.contains(engine::Ref<GridBox>(cell));
        });
        if (mapped) continue;
        // The two messages separate a level with no controller from a controller that lacks this
        // cell, since each is mended in a different place.
        problems.push_back(
            {cell, {},
             controllers.empty()
                ? "this lane's level has no PathController: a vehicle dropped on the lane stays where it was dropped"
                : "this lane entry cell has no path in the PathController's _linePaths: a vehicle dropped on "
                  "it stays where it was dropped"});
    }
}

// Evaluated for its side effect while statics are set up; nothing reads the value. AddCheck ties a
// function to a component type, while AddRule takes one that receives only the context and finds
// its own objects. The && chain runs in order, and a false result would skip the registrations
// after it.
[[maybe_unused]] const bool vehicleRulesRegistered =
    engine::AssetValidator::AddCheck<Entity_Vehicle>("vehicles are set up for the board",
                                                     &VehicleRules::CheckVehicle) &&
    engine::AssetValidator::AddCheck<Vehicle_MovementOnLine>("lane runs can drive", &VehicleRules::CheckLaneRun) &&
    engine::AssetValidator::AddCheck<Rotation>("wheels are set", &VehicleRules::CheckWheels) &&
    engine::AssetValidator::AddCheck<Vehicle_Combat>("vehicles have health", &VehicleRules::CheckCombat) &&
    engine::AssetValidator::AddCheck<PathController>("paths are set and long enough", &VehicleRules::CheckPaths) &&
    engine::AssetValidator::AddCheck<SemgentLayerChange>("road layer exists", &VehicleRules::CheckRoadLayer) &&
    engine::AssetValidator::AddCheck<engine::RoadExtruder>("roads have a bounded number of segments",
                                                           &VehicleRules::CheckRoadSegments) &&
    engine::AssetValidator::AddRule("lanes take vehicles and have a path", &VehicleRules::CheckLanes) &&
    engine::AssetValidator::AddRule("the project knows the vehicles' tags", &VehicleRules::CheckGameTags);

}  // namespace

// Asks the extruder's own RefuseSegmentCount, so that the limit is kept in one place. It returns a
// text when the path's length and the segment length do not go together, and that text becomes the
// message; an empty optional means they are accepted. A road without a path has no length to judge
// and is passed over.
void VehicleRules::CheckRoadSegments(const engine::RoadExtruder& road, const engine::ValidationContext& context,
                                     engine::LoadReport& report) {
    const engine::Path* path = road.path.Get();
    if (!path) return;
    if (const std::optional<std::string> refusal =
            engine::RoadExtruder::RefuseSegmentCount(path->Length(), road.segmentLength)) {
        context.Report(report, road, "segmentLength", *refusal);
    }
}

// Checks the state a vehicle must have before SetVehicle and StartCrushMode work on it: the lane
// run off, the collider a trigger and the parts linked. The fields are judged independently, so
// one vehicle can get several problems.
void VehicleRules::CheckVehicle(const Entity_Vehicle& vehicle, const engine::ValidationContext& context,
                                engine::LoadReport& report) {
    if (!vehicle._gfx)
        context.Report(report, vehicle, "_gfx", "is not set: the vehicle has no model to turn and scale");
    if (!vehicle._levelText)
        context.Report(report, vehicle, "_levelText", "is not set: the vehicle cannot show its level");
    if (!vehicle.mergeData) {
        context.Report(report, vehicle, "mergeData",
                       "is not set: the vehicle has no level, so it shows 0 and has no strength");
    }
    // The branches exclude each other, so only the first of these faults is shown for
    // _lineMovement. A run whose own _vehicle is unset is not reported here, as CheckLaneRun does
    // that.
    const Vehicle_MovementOnLine* run = vehicle._lineMovement.Get();
    if (!run) {
        context.Report(report, vehicle, "_lineMovement", "is not set: the vehicle can never run down a lane");
    } else if (run->enabled()) {
        context.Report(report, vehicle, "_lineMovement",
                       "'" + run->sceneObject().name() +
                           "' has its Vehicle_MovementOnLine enabled: the lane run starts with crush mode, so it is "
                           "disabled until then");
    } else if (run->_vehicle && run->_vehicle.Get() != &vehicle) {
        context.Report(report, vehicle, "_lineMovement",
                       "runs the vehicle '" + run->_vehicle->sceneObject().name() + "', not this one");
    }
    const engine::Collider* body = vehicle._collider.Get();
    if (!body) {
        context.Report(report, vehicle, "_collider", "is not set: the vehicle can neither be pressed nor hit");
    } else if (!body->isTrigger()) {
        // StartCrushMode turns the trigger off and DestroyEntity turns it on again, so a collider
        // that begins solid would differ from one that has been through the pool.
        context.Report(report, vehicle, "_collider",
                       "'" + body->sceneObject().name() +
                           "' is solid: on the board a vehicle's collider is a trigger (crush mode makes it solid)");
    }
    // These come after the tests for unset links and add nothing for them; they only report parts
    // that lie in another tree.
    const engine::Transform* model = vehicle._gfx.Get();
    CheckOwnPart(vehicle, model, model ? &model->sceneObject() : nullptr, "_gfx", context, report);
    CheckOwnComponent(vehicle, vehicle._lineMovement, "_lineMovement", context, report);
    CheckOwnComponent(vehicle, vehicle._collider, "_collider", context, report);
    CheckOwnComponent(vehicle, vehicle._levelText, "_levelText", context, report);
}

// Checks that the lane run has what it needs to drive and that its helpers are still switched off,
// since the run is what starts them. Like CheckVehicle it goes on after a fault, so several
// problems can be reported for one run.
void VehicleRules::CheckLaneRun(const Vehicle_MovementOnLine& run, const engine::ValidationContext& context,
                                engine::LoadReport& report) {
    if (!run._vehicle) context.Report(report, run, "_vehicle", "is not set: the lane run has no vehicle to drive");
    const engine::PathCart* cart = run._cart.Get();
    if (!cart) {
        context.Report(report, run, "_cart", "is not set: nothing drives the vehicle along its lane");
    } else if (cart->enabled()) {
        context.Report(
            report, run, "_cart",
            "'" + cart->sceneObject().name() + "' has its PathCart enabled: the cart starts with the lane run");
    }
    // Wheels are optional: an unset link is accepted, and only a Rotation that is already enabled
    // is reported.
    if (const Rotation* wheels = run._vehicleWheelRotate.Get(); wheels && wheels->enabled()) {
        context.Report(report, run, "_vehicleWheelRotate",
                       "'" + wheels->sceneObject().name() +
                           "' has its Rotation enabled: the wheels would spin on the board; the lane run starts them");
    }
    // Written as a negated comparison so that NaN is refused along with 0 and negative numbers; a
    // plain test for 0 or less would let NaN through.
    if (!(run._speed > 0.0f)) {
        context.Report(report, run, "_speed",
                       "is " + NumberText::Of(run._speed) +
                           ": the vehicle drives from the path's end towards its start, "
                           "so the speed must be above 0");
    }
    // Zero is allowed here, unlike for the speed: the run then starts at the very end of the path.
    if (run._pathOffSet < 0.0f) {
        context.Report(report, run, "_pathOffSet",
                       "is " + NumberText::Of(run._pathOffSet) +
                           ": the run starts that far before the path's end, so "
                           "it must be 0 or more");
    }
    CheckOwnComponent(run, run._cart, "_cart", context, report);
    CheckOwnComponent(run, run._vehicleWheelRotate, "_vehicleWheelRotate", context, report);
    const engine::Transform* model = run._vehicleGfx.Get();
    CheckOwnPart(run, model, model ? &model->sceneObject() : nullptr, "_vehicleGfx", context, report);
}

// Rotation skips an unset wheel without a word while it runs, so this report is where the gap
// shows. The index is part of the field name, so the third wheel appears as _wheels[2]. An empty
// list is accepted.
void VehicleRules::CheckWheels(const Rotation& wheels, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    for (std::size_t i = 0; i < wheels._wheels.size(); ++i) {
        if (!wheels._wheels[i]) context.Report(report, wheels, "_wheels[" + std::to_string(i) + "]", "is not set");
    }
}

void VehicleRules::CheckCombat(const Vehicle_Combat& combat, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    if (!combat._entity)
        context.Report(report, combat, "_entity", "is not set: the vehicle can never be removed by a hit");
    // Negated for the same reason as the speed in CheckLaneRun: 0, negative numbers and NaN are
    // all refused.
    if (!(combat._maxHealt > 0.0f)) {
        context.Report(report, combat, "_maxHealt",
                       "is " + NumberText::Of(combat._maxHealt) + ": a vehicle starts each life with health above 0");
    }
    // An empty tag is accepted and not looked up; only a tag that is filled in has to exist in the
    // project.
    if (!combat._destroyWallTag.empty() && !context.database().project().HasTag(combat._destroyWallTag)) {
        context.Report(report, combat, "_destroyWallTag",
                       "'" + combat._destroyWallTag + "' is not a tag of the project: no wall can carry it");
    }
}

void VehicleRules::CheckPaths(const PathController& paths, const engine::ValidationContext& context,
                              engine::LoadReport& report) {
    for (const auto& [cell, path] : paths._linePaths) {
        // A key whose object is unset or gone has no name to show, so "?" stands in for it and the
        // entry's path is still checked.
        const std::string field = "_linePaths[" + (cell ? cell->sceneObject().name() : std::string("?")) + "]";
        if (!path) {
            context.Report(report, paths, field,
                           "is not set: a vehicle dropped on this lane stays where it was dropped");
        } else if (path->waypoints.size() < ShortestPath) {
            context.Report(report, paths, field,
                           "'" + path->sceneObject().name() + "' has " + std::to_string(path->waypoints.size()) +
                               " waypoint(s): a path to run along needs at least two");
        }
    }
    // The same two tests as for lanes, kept apart because the messages speak of enemies and spawn
    // points.
    for (const auto& [point, path] : paths._spawnPointPaths) {
        const std::string field = "_spawnPointPaths[" + (point ? point->sceneObject().name() : std::string("?")) + "]";
        if (!path) {
            context.Report(report, paths, field, "is not set: enemies from this spawn point have no path to walk");
        } else if (path->waypoints.size() < ShortestPath) {
            context.Report(report, paths, field,
                           "'" + path->sceneObject().name() + "' has " + std::to_string(path->waypoints.size()) +
                               " waypoint(s): a path to walk along needs at least two");
        }
    }
}

// The two faults do not depend on each other, so a component can get both. Either one leaves the
// road on the layer the extruder gave it.
void VehicleRules::CheckRoadLayer(const SemgentLayerChange& change, const engine::ValidationContext& context,
                                  engine::LoadReport& report) {
    if (!change._segmentExtrusion) {
        context.Report(report, change, "_segmentExtrusion", "is not set: the lane's road keeps the extruder's layer");
    }
    const auto& names = context.database().project().layers;
    if (std::find(names.begin(), names.end(), SemgentLayerChange::RoadLayerName) == names.end()) {
        // The field is left empty, as the fault lies in the project's layer table and not in a
        // field of this component.
        context.Report(report, change, {},
                       "the project's layer table has no \"GameGrid\": the lane's road keeps the extruder's layer");
    }
}

// Works in two passes. The first collects the vehicles of every group that is not a scene, and the
// second checks each lane against that full list; checking while still collecting would miss
// vehicles from later groups.
void VehicleRules::CheckLanes(const engine::ValidationContext& context, engine::LoadReport& report) {
    std::vector<const MovementController_Vehicle*> vehicles;
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        if (group.isScene) continue;
        for (const auto* movement : ValidationTrees::ComponentsIn<MovementController_Vehicle>(group)) {
            vehicles.push_back(movement);
        }
    }
    std::vector<engine::ValidationContext::Problem> copiedProblems;
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        std::vector<engine::SceneObject*> lanes;
        for (engine::SceneObject* root : group.roots) CollectTagged(*root, MovementController_Vehicle::LaneTag, lanes);
        std::vector<const GridBox*> laneCells;
        for (const engine::SceneObject* lane : lanes) {
            const GridBox* cell = lane->GetComponent<GridBox>();
            // Reported at once and not gathered with the others. Without a GridBox there is no
            // cell to check, so the lane is left out of the surface and path checks.
            if (!cell) {
                context.Report(report, *lane, {},
                               "a lane (tagged \"CombatLine\") needs a GridBox on its own object: the entry cell that "
                               "vehicles are dropped on");
                continue;
            }
            laneCells.push_back(cell);
            CheckLaneSurface(*cell, vehicles, context, copiedProblems);
        }
        // Only a whole level or scene holds both its lanes and its PathController.
        if (IsWholeLevel(group)) CheckLanePaths(group, laneCells, copiedProblems);
    }
    // Called once after the last group, because folding a copy under its original needs the
    // problems of all groups together.
    context.ReportCopies(report, copiedProblems);
}

// The tag is required only when the project has at least one vehicle, so a project without them is
// not asked for it. The loop serves just to learn whether there is one.
void VehicleRules::CheckGameTags(const engine::ValidationContext& context, engine::LoadReport& report) {
    bool hasVehicles = false;
    context.ForEach<Entity_Vehicle>([&hasVehicles](const Entity_Vehicle&) { hasVehicles = true; });
    const engine::ProjectSettings& project = context.database().project();
    if (!hasVehicles || project.HasTag(Entity_Vehicle::VehicleTag)) return;
    // No component owns this fault, so the entry is added to the report directly and points at the
    // tags line of the settings file.
    report.Add({engine::ProjectSettings::FileName, context.database().project().tagsLine, {}}, "tags",
               "has no \"Vehicle\": vehicles on a lane are tagged so, and a dump of a running level writes it");
}

}  // namespace game
