#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/path/PathCart.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/EntityMergeController.h"
#include "game/board/InputController.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/level/LevelAdjustor.h"
#include "game/vehicles/Rotation.h"
#include "game/vehicles/SemgentLayerChange.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"
#include "testkit/BoardScene.h"

namespace board_test {

// The board scene as a fixture: gestures run to their end and purchases are checked as they go.
class VehicleBoardFixture : public ::testing::Test, protected testkit::BoardScene {
protected:
    static constexpr int InitialPoolSize = 4;

    explicit VehicleBoardFixture(const TemplateOverrides& overrides = {}) : BoardScene(InitialPoolSize, overrides) {}

    // Buys vehicles of `level` until the pool hands `wanted` out again, at most a pool's worth and
    // one more; false when it never comes back.
    [[nodiscard]] bool BuyUntil(const game::Entity& wanted, int level = 1) {
        vehicles->VehicleType(static_cast<game::EntityType>(level - 1));
        for (int i = 0; i <= InitialPoolSize; ++i) {
            if (!vehicles->CreateEntity()) return false;
            if (vehicles->entityList.back().Get() == &wanted) return true;
        }
        return false;
    }

    // Runs the pointer script to its end.
    void RunScript() { world.StepFrames(script->framesLeft()); }
    void Drag(glm::vec2 from, glm::vec2 to, int moveFrames = 4) {
        script->Drag(from, to, moveFrames);
        RunScript();
    }
    void DragOnto(const engine::Component& item, const game::GridBox& target) {
        Drag(ScreenOf(item), ScreenOf(target));
    }

    // Drags a vehicle from the board onto lane `lane`, where it starts its run.
    game::Entity_Vehicle& DropOnLane(game::Entity_Vehicle& vehicle, int lane = 0) {
        Drag(ScreenOf(vehicle), LanePoint(lane));
        EXPECT_EQ(vehicle.sceneObject().tag(), "Vehicle") << "the vehicle did not take lane " << lane;
        return vehicle;
    }
};

}  // namespace board_test
