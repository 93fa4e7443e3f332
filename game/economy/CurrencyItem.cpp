/*
 * Runs a coin's flight as two chained tweens: a sideways hop, whose completion starts a delayed
 * move to the target. The target and the callback wait on the coin between the steps, so a coin
 * holds the data of one flight at a time. A step that finds the coin gone ends the chain without
 * calling back.
 */
#include "game/economy/CurrencyItem.h"

#include <utility>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(CurrencyItem);

void CurrencyItem::StartAnimation(const glm::vec3& _worldPos, const glm::vec3& totalCoinPos,
                                  std::function<void()> OnAnimationCompleted) {
    _cam = engine::Camera::main();
    const engine::Camera* cam = _cam.Get();
    // Without a main camera the world position is used as if it were a screen point.
    const glm::vec3 screenPoint = cam ? cam->WorldToScreenPoint(_worldPos) : _worldPos;
    engine::Transform& coin = transform();
    coin.position(screenPoint);
    const glm::vec3 hopEnd{screenPoint.x + _jumpDistance, screenPoint.y, screenPoint.z};
    flightEnd_ = totalCoinPos;
    onArrived_ = std::move(OnAnimationCompleted);
    // The steps hold a reference and look the coin up again, because it may be destroyed while a
    // tween runs.
    engine::Ref<CurrencyItem> self = this;
    engine::Tweens::Jump(coin, hopEnd, JumpPower, 1, JumpSeconds).OnComplete([self] {
        CurrencyItem* item = self.Get();
        if (!item) return;
        engine::Tweens::MoveTo(item->transform(), item->flightEnd_, FlightSeconds)
            .SetDelay(PauseSeconds)
            .OnComplete([self] {
                CurrencyItem* arrived = self.Get();
                if (!arrived) return;
                // Taken out first: the call may start another flight of this coin.
                const std::function<void()> arrival = std::move(arrived->onArrived_);
                arrived->onArrived_ = nullptr;
                if (arrival) arrival();
                engine::Destroy(arrived->sceneObject());
            });
    });
}

ENGINE_DESCRIBE(CurrencyItem, self, fields) { fields("_jumpDistance", self._jumpDistance); }

}  // namespace game
