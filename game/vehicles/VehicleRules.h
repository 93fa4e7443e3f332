#pragma once

namespace engine {
class LoadReport;
class RoadExtruder;
class ValidationContext;
}  // namespace engine

namespace game {

class Entity_Vehicle;
class PathController;
class Rotation;
class SemgentLayerChange;
class Vehicle_Combat;
class Vehicle_MovementOnLine;

// The data rules of lanes and vehicles, checked by `crushlane validate`: a vehicle's body and lane
// run as crush mode expects them, lanes that vehicles can be dropped onto and that have a path, and
// the paths themselves. Registered with the validator from VehicleRules.cpp.
class VehicleRules {
public:
    // Model, lane run, collider, label and merge data set and the vehicle's own; the lane run
    // disabled and the collider a trigger, as on the board.
    static void CheckVehicle(const Entity_Vehicle& vehicle, const engine::ValidationContext& context,
                             engine::LoadReport& report);
    // A lane run with its vehicle and cart, a speed towards the path's start, and its cart and
    // wheels at rest until it starts.
    static void CheckLaneRun(const Vehicle_MovementOnLine& run, const engine::ValidationContext& context,
                             engine::LoadReport& report);
    static void CheckWheels(const Rotation& wheels, const engine::ValidationContext& context,
                            engine::LoadReport& report);
    // Health to start with, the vehicle to remove, and a wall tag the project knows.
    static void CheckCombat(const Vehicle_Combat& combat, const engine::ValidationContext& context,
                            engine::LoadReport& report);
    // Every path in the maps is set and long enough to run along.
    static void CheckPaths(const PathController& paths, const engine::ValidationContext& context,
                           engine::LoadReport& report);
    static void CheckRoadLayer(const SemgentLayerChange& change, const engine::ValidationContext& context,
                               engine::LoadReport& report);
    // Every lane has its entry cell and a surface the vehicles' lane rays find; in every level and
    // scene, every lane entry cell has a path in the PathController.
    // Pools and roads build objects from authored counts; a road's count comes from its path.
    static void CheckRoadSegments(const engine::RoadExtruder& road, const engine::ValidationContext& context,
                                  engine::LoadReport& report);
    static void CheckLanes(const engine::ValidationContext& context, engine::LoadReport& report);
    // The tags that vehicles take in play are in the project's tag table.
    static void CheckGameTags(const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game
