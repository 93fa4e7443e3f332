#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/GridBox.h"

namespace game {

// One row of the board: its cells from column 0 upward.
struct GridBoxes {
    std::vector<engine::Ref<GridBox>> columns;

    ENGINE_INLINE_FIELDS(self, fields) { fields("columns", self.columns); }
};

}  // namespace game
