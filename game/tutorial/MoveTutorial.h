#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/board/Entity.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleController.h"
#include "game/tutorial/TutorialBase.h"

namespace game {

// Teaches moving a vehicle: points at the vehicle, then shows the drag towards a cell. Any
// placement of the vehicle completes the step; a drag that ends without one starts it over. A
// vehicle that leaves play before the player moves it (merged away, sent down a lane, back in its
// pool) hands the step on to the first vehicle the player can still pick up, so the lesson never
// waits on a vehicle nobody can touch.
class MoveTutorial : public TutorialBase {
public:
    engine::Ref<GridBox> _targetGridBox;
    // The step takes this controller's first vehicle when it starts.
    engine::Ref<VehicleController> _vehicleController;
    engine::Ref<Entity> _currentEntity;
    bool _dragCompleted = false;

    void Set(Entity* entity) override;

    void OnEnable() override;
    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    bool VehicleInPlay() const;
    // Lets go of the step's vehicle and arms the step on `next`; with none, the hints hide until
    // a vehicle can be picked up.
    void Rearm(Entity* next);
    void OnSelected();
    void OnMoved(GridBox& cell);
    void OnReleased();
    engine::Routine CheckDrag();

    unsigned armedLife_ = 0;
};

}  // namespace game
