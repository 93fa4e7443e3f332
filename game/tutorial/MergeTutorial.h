#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/board/Entity.h"
#include "game/board/EntityController.h"
#include "game/tutorial/TutorialBase.h"

namespace game {

// Teaches merging: points at the vehicle handed over by the previous step, then shows the drag
// onto its partner, the vehicle listed just before it. A merge of the vehicle either way round
// completes the step; a drag that ends without one starts it over. A vehicle that leaves play
// before it is merged (sent down a lane, back in its pool) hands the step on to the newest vehicle
// that the player can pick up and that has a partner listed before it.
class MergeTutorial : public TutorialBase {
public:
    engine::Ref<EntityController> _entityController;
    engine::Ref<Entity> _currentEntity;
    bool _dragCompleted = false;

    void Set(Entity* entity) override;

    // The entry before the step's vehicle in the controller's list, passing over entries that
    // have left play; none without one.
    Entity* Partner() const;

    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    bool VehicleInPlay() const;
    // Lets go of the step's vehicle and arms the step on `next`; with none, the hints hide until
    // a vehicle can be picked up.
    void Rearm(Entity* next);
    void OnSelected();
    void OnMerged(Entity& mergedItem, Entity& product);
    void OnReleased();
    engine::Routine CheckDrag();
    glm::vec3 PartnerPosition(const Entity& vehicle) const;

    unsigned armedLife_ = 0;
    // The step's vehicle left play and no other could take its place yet.
    bool lostVehicle_ = false;
};

}  // namespace game
