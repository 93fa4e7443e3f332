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
// completes the step; a drag that ends without one starts it over.
class MergeTutorial : public TutorialBase {
public:
    engine::Ref<EntityController> _entityController;
    engine::Ref<Entity> _currentEntity;
    bool _dragCompleted = false;

    void Set(Entity* entity) override;

    // The entry before the step's vehicle in the controller's list; none without one.
    Entity* Partner() const;

    ENGINE_FIELDS;

private:
    void OnSelected();
    void OnMerged(Entity& mergedItem, Entity& product);
    void OnReleased();
    engine::Routine CheckDrag();
    glm::vec3 PartnerPosition(const Entity& vehicle) const;
};

}  // namespace game
