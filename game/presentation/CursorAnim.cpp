/*
 * Each frame moves the pointer node to the mouse position, hides the system cursor and turns
 * presses and releases of mouse button 0 into scale tweens. Pressed and Released share
 * _tapCircleTween, and each completes the tween held there before starting its own. The nodes are
 * optional, so each use is guarded by a null check.
 */
#include "game/presentation/CursorAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/scene/Cursor.h"
#include "engine/scene/Input.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(CursorAnim);

namespace {
constexpr float TapSeconds = 0.15f;
constexpr float CircleStartScale = 0.3f;
constexpr float PressedHandScale = 0.7f;
}  // namespace

void CursorAnim::OnUpdate() {
    if (engine::Transform* pointer = _pointerForVideo.Get()) pointer->position(engine::Input::mousePosition());
    // Repeated every frame, so the cursor is hidden again if other code shows it meanwhile.
    engine::Cursor::visible(false);
    if (engine::Input::GetMouseButtonDown(0)) Pressed();
    if (engine::Input::GetMouseButtonUp(0)) Released();
}

void CursorAnim::Pressed() {
    _tapCircleTween.Complete();
    engine::Transform* hand = _handImageForVideo.Get();
    engine::Transform* circle = _tapCircleForVideo.Get();
    if (hand) hand->sceneObject().SetActive(true);
    if (!circle) return;
    circle->sceneObject().SetActive(true);
    // Reset on each press, so the circle grows from 0.3 to 1 every time, whatever scale the last
    // pop left.
    circle->localScale(glm::vec3(CircleStartScale));
    // The callback holds a Ref and checks it, because the circle may be destroyed before the tween
    // ends.
    _tapCircleTween = engine::Tweens::ScaleTo(*circle, 1.0f, TapSeconds)
                          .OnComplete([circleRef = engine::Ref<engine::Transform>(circle)] {
                              if (engine::Transform* popped = circleRef.Get()) popped->sceneObject().SetActive(false);
                          });
    if (hand) _tapCircleTween = engine::Tweens::ScaleTo(*hand, PressedHandScale, TapSeconds);
}

void CursorAnim::Released() {
    _tapCircleTween.Complete();
    if (engine::Transform* hand = _handImageForVideo.Get()) {
        _tapCircleTween = engine::Tweens::ScaleTo(*hand, glm::vec3(1.0f), TapSeconds);
    }
}

void CursorAnim::OnDisable() { engine::Cursor::visible(true); }

ENGINE_DESCRIBE(CursorAnim, self, fields) {
    fields("_handImageForVideo", self._handImageForVideo)("_tapCircleForVideo", self._tapCircleForVideo)(
        "_pointerForVideo", self._pointerForVideo);
}

}  // namespace game
