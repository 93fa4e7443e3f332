/*
 * Advances a cart's position by speed times game time and copies the path's placement there onto
 * the transform; direct sets share that last step.
 */
#include "engine/path/PathCart.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/time/World.h"

namespace engine {

ENGINE_REGISTER_TYPE(PathCart);

ENGINE_DESCRIBE(PathCart, self, fields) {
    fields("path", self.path)("position", self.position)("speed", self.speed)("positionUnits", self.positionUnits);
}

void PathCart::OnUpdate() {
    const Path* onPath = path.Get();
    if (!onPath) return;
    position += speed * static_cast<float>(world().clock().deltaTime);
    PlaceOnPath(*onPath);
}

void PathCart::SetPosition(float newPosition) {
    position = newPosition;
    if (const Path* onPath = path.Get()) PlaceOnPath(*onPath);
}

void PathCart::PlaceOnPath(const Path& onPath) {
    // Writes the standardized value back into position, so a cart held at an open end does not
    // keep accumulating distance.
    const Path::Placement placement = onPath.Advance(position, positionUnits, cursor_);
    transform().SetPositionAndRotation(placement.position, placement.rotation);
}

}  // namespace engine
