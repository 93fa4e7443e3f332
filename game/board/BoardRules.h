#pragma once

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class Entity;
class EntityMergeController;
class GridBox;
class InputController;
class MergeData;
class MovementController_Vehicle;
class VehicleGridController;

namespace Pool {
class PoolCreateController;
}

// The data rules of the merge board, checked by `crushlane validate`: the grid and its cells, the
// items' input, movement and merge parts, the merge tables, purchases, and the vehicles the board
// takes from pools. Registered with the validator from BoardRules.cpp, which also tells the pools
// which vehicle item types the game takes.
class BoardRules {
public:
    // Rows that name every cell once, none empty, and a search start row on the board.
    static void CheckGrid(const VehicleGridController& grid, const engine::ValidationContext& context,
                          engine::LoadReport& report);
    // A cell needs its slot, on the cell itself or below it.
    static void CheckCell(const GridBox& cell, const engine::ValidationContext& context, engine::LoadReport& report);
    // Board cells are found by the pointer: a collider of their own, on a layer of every vehicle's
    // gridBoxLayer and of no vehicle's lane layers.
    static void CheckCellsUnderPointer(const engine::ValidationContext& context, engine::LoadReport& report);
    // Layers to press the item on and to find cells in, and a collider of its own to be pressed.
    static void CheckInput(const InputController& input, const engine::ValidationContext& context,
                           engine::LoadReport& report);
    // An item's input, movement and merge parts are set, are its own, and name it back.
    static void CheckEntity(const Entity& entity, const engine::ValidationContext& context, engine::LoadReport& report);
    // A merge table makes the next level, from a template that carries the table's own data.
    static void CheckMergeData(const MergeData& data, const engine::ValidationContext& context,
                               engine::LoadReport& report);
    // A vehicle's movement moves a vehicle and finds lanes on layers other than its own.
    static void CheckVehicleMovement(const MovementController_Vehicle& movement,
                                     const engine::ValidationContext& context, engine::LoadReport& report);
    // Purchases need a cell: a fixed one, or the level's board.
    static void CheckPurchases(const engine::ValidationContext& context, engine::LoadReport& report);
    // A vehicle pool's template is a vehicle of the pool's own level: items go back to the pool
    // named after their type.
    static void CheckVehiclePools(const Pool::PoolCreateController& controller,
                                  const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game
