#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Ray.h"

namespace game {

class GridBox;

// Turns the single pointer into a press, a drag and a release of the item on this controller's own
// object, and tells the drag logic where the pointer is on the board and which cell lies under it.
// It knows nothing of items, merging or lanes.
class InputController : public engine::Behaviour {
public:
    using OnMouseDownDelegate = engine::Event<>;
    using OnMouseDragDelegate = engine::Event<>;
    using OnMouseUpDelegate = engine::Event<>;

    static constexpr float PressDistance = 100.0f;
    static constexpr float CellDistance = 100.0f;

    // A press starts on this controller's own object.
    OnMouseDownDelegate onMouseDownDelegate;
    // Each frame while that press lasts, the frame of the press included.
    OnMouseDragDelegate onMouseDragDelegate;
    // Once, when that press ends, wherever the pointer is.
    OnMouseUpDelegate onMouseUpDelegate;

    engine::LayerMask gridBoxLayer;
    engine::LayerMask entityLayer;

    // Refreshes the pointer's point on the board plane and returns it unrounded.
    glm::vec3 GetDragTransformPosition();
    // The cell under the pointer in gridBoxLayer (or in `layer`): the GridBox of the object hit
    // itself, none when the ray meets nothing within 100 units or the object has no GridBox.
    GridBox* GetGridBoxAtMousePosition() const;
    GridBox* GetGridBoxAtMousePosition(engine::LayerMask layer) const;

    // The board plane: horizontal through the controller's position before its first frame.
    const engine::Plane& Plane() const { return _plane; }
    // The pointer's board point snapped to whole units (halves to even), at height 0.
    const glm::vec3& MousePosition() const { return _mousePosition; }
    // The pointer's board point, unrounded.
    const glm::vec3& SmoothMousePosition() const { return _smoothMousePos; }
    bool Dragging() const { return _dragging; }

    // A board point snapped to whole units: x and z to the nearest integer, halves to the even
    // neighbour, height 0.
    static glm::vec3 SnapToBoard(const glm::vec3& point);
    // The ray from the main camera through the pointer; false when there is no main camera.
    static bool TryGetPointerRay(engine::Ray& ray);

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    void GetMousePositionOnGrid();
    bool PressedOnOwnObject() const;

    engine::Plane _plane;
    glm::vec3 _mousePosition{0.0f};
    glm::vec3 _smoothMousePos{0.0f};
    bool _dragging = false;
};

}  // namespace game
