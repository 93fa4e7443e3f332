#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "game/board/Entity.h"
#include "game/board/GridBox.h"
#include "game/board/Slot.h"
#include "game/board/VehicleGridController.h"

namespace grid_test {

using Cell = std::pair<int, int>;  // (row, column)

// A board built in code: rows of cells, cell (r, c) at world (c, 0, r), each with its slot on a
// child lifted half a unit, so that placement on the slot is told apart from the cell's position.
class GridFixture : public ::testing::Test {
protected:
    game::VehicleGridController& MakeBoard(const std::vector<int>& rowLengths, int offSetX = 0) {
        engine::SceneObject& boardObject = world.scene().CreateObject("Board");
        auto& board = boardObject.AddComponent<game::VehicleGridController>();
        board._offSetX = offSetX;
        for (std::size_t row = 0; row < rowLengths.size(); ++row) {
            game::GridBoxes boxes;
            for (int column = 0; column < rowLengths[row]; ++column) {
                boxes.columns.emplace_back(MakeCell(static_cast<int>(row), column, &boardObject));
            }
            board.grids.push_back(std::move(boxes));
        }
        return board;
    }

    game::GridBox& MakeCell(int row, int column, engine::SceneObject* parent) {
        const std::string label = std::to_string(row) + "," + std::to_string(column);
        engine::SceneObject& cellObject =
            world.scene().CreateObject("Cell " + label, parent ? &parent->transform() : nullptr);
        cellObject.transform().position({static_cast<float>(column), 0.0f, static_cast<float>(row)});
        auto& cell = cellObject.AddComponent<game::GridBox>();
        engine::SceneObject& slotObject = world.scene().CreateObject("Slot " + label, &cellObject.transform());
        slotObject.transform().localPosition({0.0f, 0.5f, 0.0f});
        cell.slot = slotObject.AddComponent<game::Slot>();
        return cell;
    }

    static game::GridBox& At(game::VehicleGridController& board, Cell cell) {
        return *board.GetGrid(cell.first, cell.second);
    }

    static void Occupy(game::VehicleGridController& board, const std::vector<Cell>& cells) {
        for (const Cell& cell : cells) At(board, cell).slot->isAvailable = false;
    }

    // Leaves only the listed cells free.
    static void FreeOnly(game::VehicleGridController& board, const std::vector<Cell>& cells) {
        for (const game::GridBoxes& row : board.grids) {
            for (const auto& column : row.columns) column->slot->isAvailable = false;
        }
        for (const Cell& cell : cells) At(board, cell).slot->isAvailable = true;
    }

    static std::vector<Cell> Positions(game::VehicleGridController& board,
                                       const std::vector<engine::Ref<game::GridBox>>& cells) {
        std::vector<Cell> positions;
        for (const auto& cell : cells) {
            glm::ivec2 index;
            if (!board.TryGetGridIndex(cell.Get(), index)) index = {-1, -1};
            positions.emplace_back(index.x, index.y);
        }
        return positions;
    }

    // An item on an inactive object: the grid only needs its transform and its events.
    game::Entity& MakeItem(const std::string& name) {
        engine::SceneObject& itemObject = world.scene().CreateObject(name);
        itemObject.SetActive(false);
        return itemObject.AddComponent<game::Entity>();
    }

    engine::World world;
};

}  // namespace grid_test
