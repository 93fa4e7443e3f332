#include "game/enemies/EnemyGfx.h"

#include "engine/core/TypeOf.h"
#include "game/enemies/Ragdoll.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemyGfx);

void EnemyGfx::Describe(engine::Fields& fields) {
    fields("bodyParts", bodyParts)("ragdoll", ragdoll)("animator", animator)("_defaultColor", _defaultColor);
}

}  // namespace game
