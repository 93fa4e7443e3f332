#pragma once

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/log/OnceReporter.h"
#include "game/board/EntityMovementController.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Entity_Vehicle;
class GridBox;

// A vehicle's movement on the board: while it is dragged the lane under the pointer is
// highlighted, and a vehicle let go over a lane is put on the lane's entry cell and starts its lane
// run. Anywhere else the release is an ordinary board release. Its _entity must be an
// Entity_Vehicle.
class MovementController_Vehicle : public EntityMovementController {
public:
    static constexpr const char* LaneTag = "CombatLine";
    static constexpr float LaneDistance = 300.0f;
    static constexpr float BlockDistance = 100.0f;

    // The lanes' surfaces.
    engine::LayerMask _gameAreaLayer;
    // Whatever the pointer ray meets on these layers keeps the release on the board.
    engine::LayerMask _rayBlockLayer;
    // The lane entry cell highlighted during the drag.
    engine::Ref<GridBox> _highlightedGrid;

    void OnEntityDragged() override;
    void OnEntityReleased() override;
    ENGINE_FIELDS;

private:
    // The lane entry cell the vehicle would drop onto now; none when the release stays on the
    // board.
    GridBox* LaneCellUnderPointer() const;
    void HighlightLane(engine::SceneObject& lane);
    void ClearHighlight();
    Entity_Vehicle* Vehicle();

    engine::OnceReporter notVehicle_;
};

}  // namespace game
