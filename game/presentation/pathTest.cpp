/*
 * On enabling, finds the path's closest point to the object and slides the object there over one
 * second. When the slide completes, the cart gets the path and a position derived from that point,
 * and runs at speed 1. Disabling switches the cart off.
 */
#include "game/presentation/pathTest.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(pathTest);

void pathTest::OnEnable() {
    const engine::Path* path = _path.Get();
    if (!path) return;
    const glm::vec3 own = transform().position();
    const float pos = path->FindClosestPoint(own, 0, -1, 1);
    const glm::vec3 onPath = path->EvaluatePosition(pos);
    // Only x and z come from the path, so the object keeps its height: from (0, 5, 0) with the
    // path point (3, 1, 4) it moves to (3, 5, 4).
    engine::Tweens::MoveTo(transform(), {onPath.x, own.y, onPath.z}, 1.0f).OnComplete([this, pos] {
        engine::Path* joined = _path.Get();
        engine::PathCart* cart = _cart.Get();
        if (!joined || !cart) return;
        cart->path = joined;
        cart->SetPosition(pos * joined->Length());
        cart->enabled(true);
        cart->speed = 1.0f;
    });
}

void pathTest::OnDisable() {
    if (engine::PathCart* cart = _cart.Get()) cart->enabled(false);
}

ENGINE_DESCRIBE(pathTest, self, fields) { fields("_path", self._path)("_cart", self._cart); }

}  // namespace game
