#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/MeshRenderer.h"
#include "game/board/VehicleBoardFixture.h"

namespace board_test {
namespace {

// The names of the model's parts below its root: the shared body and what the level adds.
std::set<std::string> PartsOf(const game::Entity_Vehicle& vehicle) {
    std::set<std::string> parts;
    for (const engine::Transform* child : vehicle._gfx->children()) parts.insert(child->sceneObject().name());
    return parts;
}

std::size_t ShapesOf(const game::Entity_Vehicle& vehicle) {
    std::vector<engine::MeshRenderer*> shapes;
    vehicle._gfx->sceneObject().GetComponentsInChildren(shapes);
    return shapes.size();
}

using VehicleLooks = VehicleBoardFixture;

// A player tells the levels apart by the parts a vehicle gains, not only by its colour.
TEST_F(VehicleLooks, EachLevelKeepsThePartsOfTheLevelBelowAndGainsMore) {
    std::set<std::string> below;
    std::size_t shapesBelow = 0;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const game::Entity_Vehicle& vehicle = Buy(level);
        const std::set<std::string> parts = PartsOf(vehicle);
        for (const std::string& part : below) EXPECT_TRUE(parts.contains(part)) << part;
        if (level > 1) {
            EXPECT_GT(parts.size(), below.size());
            EXPECT_GT(ShapesOf(vehicle), shapesBelow);
        }
        below = parts;
        shapesBelow = ShapesOf(vehicle);
    }
}

}  // namespace
}  // namespace board_test
