#include "game/board/InputController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/board/GridBox.h"

namespace game {

ENGINE_REGISTER_TYPE(InputController);

namespace {
constexpr int PrimaryButton = 0;

// Rounds to the nearest whole number, halves to the even neighbour (the default rounding mode).
float RoundHalfToEven(float value) { return std::nearbyint(value); }
}  // namespace

glm::vec3 InputController::SnapToBoard(const glm::vec3& point) {
    return {RoundHalfToEven(point.x), 0.0f, RoundHalfToEven(point.z)};
}

bool InputController::TryGetPointerRay(engine::Ray& ray) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        static engine::OnceReporter noCamera;  // one message for the whole run, whichever board asks
        noCamera.Report(
            nullptr, [] { return std::string("There is no main camera; the pointer reaches nothing on the board"); });
        return false;
    }
    ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    return true;
}

void InputController::OnStart() { _plane = engine::Plane({0.0f, 1.0f, 0.0f}, transform().position()); }

void InputController::OnEnable() {
    // A controller that comes back into play (a pooled item reused after being taken away in the
    // middle of a drag) starts without a press; a stale one would drag the item with no finger on it.
    _dragging = false;
}

void InputController::OnUpdate() {
    // A press on the interface (a button drawn over the board) belongs to the interface.
    if (engine::Input::GetMouseButtonDown(PrimaryButton) && !engine::UIInput::IsPointerOverUI() &&
        PressedOnOwnObject()) {
        _dragging = true;
        if (onMouseDownDelegate.HasListeners()) onMouseDownDelegate.Raise();
    }
    if (!_dragging) return;
    if (engine::Input::GetMouseButtonUp(PrimaryButton)) {
        _dragging = false;
        if (onMouseUpDelegate.HasListeners()) onMouseUpDelegate.Raise();
    } else if (onMouseDragDelegate.HasListeners()) {
        onMouseDragDelegate.Raise();
    }
}

bool InputController::PressedOnOwnObject() const {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!TryGetPointerRay(ray) || !engine::Physics::Raycast(ray, PressDistance, entityLayer, hit)) return false;
    const engine::Collider* collider = hit.collider.Get();
    return collider && &collider->sceneObject() == &sceneObject();
}

glm::vec3 InputController::GetDragTransformPosition() {
    GetMousePositionOnGrid();
    return _smoothMousePos;
}

void InputController::GetMousePositionOnGrid() {
    engine::Ray ray;
    float enter = 0.0f;
    if (!TryGetPointerRay(ray) || !_plane.Raycast(ray, enter)) return;
    _smoothMousePos = ray.GetPoint(enter);
    _mousePosition = SnapToBoard(_smoothMousePos);
}

GridBox* InputController::GetGridBoxAtMousePosition() const { return GetGridBoxAtMousePosition(gridBoxLayer); }

GridBox* InputController::GetGridBoxAtMousePosition(engine::LayerMask layer) const {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!TryGetPointerRay(ray) || !engine::Physics::Raycast(ray, CellDistance, layer, hit)) return nullptr;
    const engine::Collider* collider = hit.collider.Get();
    return collider ? collider->sceneObject().GetComponent<GridBox>() : nullptr;
}

ENGINE_DESCRIBE(InputController, self, fields) {
    fields("gridBoxLayer", self.gridBoxLayer)("entityLayer", self.entityLayer);
}

}  // namespace game
