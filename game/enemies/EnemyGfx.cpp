/*
 * Registers a plain data holder and describes its fields, which the zombie's combat code reads
 * directly.
 */
#include "game/enemies/EnemyGfx.h"

#include "engine/core/TypeOf.h"
#include "game/enemies/Ragdoll.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemyGfx);

ENGINE_DESCRIBE(EnemyGfx, self, fields) {
    fields("bodyParts", self.bodyParts)("ragdoll", self.ragdoll)("animator", self.animator)(
        "_defaultColor", self._defaultColor);
}

}  // namespace game
