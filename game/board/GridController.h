#pragma once

#include <cstddef>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/log/OnceReporter.h"
#include "game/board/GridBox.h"
#include "game/board/GridBoxes.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

// A board of cells held row by row, and the searches over it. A grid position is (row, column):
// x indexes `grids`, y that row's `columns`. T only tells the concrete grids apart, so each is its
// own single instance.
//
// The searches reach cells only through GetGrid and judge them only through IsGridAvailable, so a
// derived grid can change both; TryGetClosestAvailableGrid alone reads the slots directly.
template <class T>
class GridController : public SingletonBehaviour<GridController<T>> {
public:
    using GridList = std::vector<engine::Ref<GridBox>>;

    // The rows, in order; rows may differ in length.
    std::vector<GridBoxes> grids;
    // The row at which the free-cell search starts.
    int _offSetX = 0;
    // Neighbour steps: next column, previous column, next row, previous row. Filled by the first
    // TryGetAvailableGrids that finds the list empty.
    std::vector<glm::ivec2> directions;

    // The search's scratch list, and room for the neighbour steps, are made with the grid, so that
    // the first purchase of a level and looking for free neighbours in play allocate nothing.
    void OnCreate() override {
        remainingDirections_.reserve(4);
        directions.reserve(4);
    }

    // A start cell plus `count` - 1 free neighbours of it, searching rows from `_offSetX` (wrapping
    // to row 0) and columns from 0. On failure the list is empty.
    virtual bool TryGetAvailableGrids(GridList& availableGrids, int count) {
        if (directions.empty()) directions = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        availableGrids.clear();
        const int rowCount = static_cast<int>(grids.size());
        const int startRow = StartRow(rowCount);
        for (int k = 0; k < rowCount; ++k) {
            const int row = (startRow + k) % rowCount;
            const int columnCount = static_cast<int>(grids[static_cast<std::size_t>(row)].columns.size());
            for (int column = 0; column < columnCount; ++column) {
                GridBox* cell = GetGrid(row, column);
                if (!IsGridAvailable(cell)) continue;
                if (count == 1) {
                    availableGrids.clear();
                    availableGrids.emplace_back(cell);
                    return true;
                }
                if (TryGetNeighborAvailableGrids({row, column}, count - 1, availableGrids)) return true;
            }
        }
        availableGrids.clear();
        return false;
    }

    // The free cell nearest to `pos`, over all rows from row 0; on a tie the cell met first.
    virtual bool TryGetClosestAvailableGrid(const glm::vec3& pos, engine::Ref<GridBox>& closestGrid) {
        closestGrid = nullptr;
        bool found = false;
        float bestDistance = 0.0f;
        for (const GridBoxes& row : grids) {
            for (const engine::Ref<GridBox>& column : row.columns) {
                GridBox* cell = column.Get();
                if (!cell) continue;
                const Slot* cellSlot = cell->SlotOrReport();
                if (!cellSlot || !cellSlot->isAvailable) continue;
                const float distance = glm::distance(pos, cell->transform().position());
                if (!found || distance < bestDistance) {
                    found = true;
                    bestDistance = distance;
                    closestGrid = cell;
                }
            }
        }
        return found;
    }

    // The cell at `gridPos` (not tested) followed by up to `count` free cells next to it, each
    // direction used at most once, in the order of `directions`.
    virtual bool TryGetNeighborAvailableGrids(glm::ivec2 gridPos, int count, GridList& gridList) {
        gridList.clear();
        gridList.emplace_back(GetGrid(gridPos.x, gridPos.y));
        remainingDirections_.assign(directions.begin(), directions.end());
        int neighboursFound = 0;
        for (int pass = 0; pass < count && !remainingDirections_.empty(); ++pass) {
            if (!TakeFreeNeighbour(gridPos, gridList)) break;  // no later pass could find one either
            ++neighboursFound;
        }
        return neighboursFound >= count;
    }

    // For events bound in data: hide or show the board with the controller's own object.
    virtual void HideGrids() { this->sceneObject().SetActive(false); }
    virtual void ShowGrids() { this->sceneObject().SetActive(true); }

    // True for a present cell whose slot is free.
    virtual bool IsGridAvailable(const GridBox* grid) const {
        if (!grid) return false;
        const Slot* cellSlot = grid->SlotOrReport();
        return cellSlot && cellSlot->isAvailable;
    }

    // Where `grid` first stands in `grids`; false with (0, 0) when it is in no row.
    virtual bool TryGetGridIndex(const GridBox* grid, glm::ivec2& index) const {
        index = {0, 0};
        if (!grid) return false;
        for (std::size_t row = 0; row < grids.size(); ++row) {
            const GridList& columns = grids[row].columns;
            for (std::size_t column = 0; column < columns.size(); ++column) {
                if (columns[column].Get() == grid) {
                    index = {static_cast<int>(row), static_cast<int>(column)};
                    return true;
                }
            }
        }
        return false;
    }

    // The cell at (rowIndex, columnIndex); none for a position outside the board.
    virtual GridBox* GetGrid(int rowIndex, int columnIndex) const {
        if (rowIndex < 0 || columnIndex < 0 || rowIndex >= static_cast<int>(grids.size())) return nullptr;
        const GridList& columns = grids[static_cast<std::size_t>(rowIndex)].columns;
        if (columnIndex >= static_cast<int>(columns.size())) return nullptr;
        return columns[static_cast<std::size_t>(columnIndex)].Get();
    }

    ENGINE_INLINE_FIELDS(self, fields) { fields("grids", self.grids)("_offSetX", self._offSetX); }

protected:
    GridController() = default;

private:
    int StartRow(int rowCount) {
        if (rowCount == 0) return 0;
        if (_offSetX < 0) {
            negativeOffset_.Report(this, [&] {
                return "'" + this->name() + "' has a negative _offSetX; the search wraps it onto the board";
            });
        }
        return ((_offSetX % rowCount) + rowCount) % rowCount;
    }

    bool TakeFreeNeighbour(glm::ivec2 gridPos, GridList& gridList) {
        for (std::size_t i = 0; i < remainingDirections_.size(); ++i) {
            const glm::ivec2 step = remainingDirections_[i];
            GridBox* neighbour = GetGrid(gridPos.x + step.x, gridPos.y + step.y);
            if (!IsGridAvailable(neighbour)) continue;
            gridList.emplace_back(neighbour);
            remainingDirections_.erase(remainingDirections_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    // Scratch for the neighbour search, kept so that searches in play do not allocate.
    std::vector<glm::ivec2> remainingDirections_;
    engine::OnceReporter negativeOffset_;
};

}  // namespace game
