#include "game/board/Entity.h"

#include "engine/core/TypeOf.h"
#include "game/board/GridBox.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"

namespace game {

ENGINE_REGISTER_TYPE(Entity);

namespace {
[[maybe_unused]] const bool pooled = Pool::PoolCreateController::RegisterPoolClass<Entity>(Pool::PoolClasses::Entity);
}  // namespace

void Entity::Describe(engine::Fields& fields) {
    fields("type", type)("OnEntitySelected", OnEntitySelected)("OnEntityReleased", OnEntityReleased)(
        "OnEntityMerged", OnEntityMerged)("OnEntityMoved", OnEntityMoved)("OnEntityDestroyed", OnEntityDestroyed)(
        "mergeable", mergeable)("moveable", moveable);
}

}  // namespace game
