/*
 * Answers game code's pointer questions from the current world's PointerInput. Each call looks the
 * pointer up anew and gives zero or false when there is no world or no pointer.
 */
#include "engine/scene/Input.h"

#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"

namespace engine {

namespace {
// Never adds the pointer: reading input must not change the world's systems mid-frame.
const PointerInput* CurrentPointer() {
    const World* world = World::CurrentOrNull();
    return world ? PointerInput::Find(*world) : nullptr;
}
}  // namespace

glm::vec3 Input::mousePosition() {
    const PointerInput* pointer = CurrentPointer();
    return pointer ? glm::vec3(pointer->position(), 0.0f) : glm::vec3(0.0f);
}

// Stays true for the whole frame, since PointerInput changes the flag in BeginFrame.
bool Input::GetMouseButtonDown(int button) {
    const PointerInput* pointer = CurrentPointer();
    return button == 0 && pointer && pointer->pressedThisFrame();
}

bool Input::GetMouseButtonUp(int button) {
    const PointerInput* pointer = CurrentPointer();
    return button == 0 && pointer && pointer->releasedThisFrame();
}

// False during a one-frame tap, whose press and release are both applied before the frame reads
// it.
bool Input::GetMouseButton(int button) {
    const PointerInput* pointer = CurrentPointer();
    return button == 0 && pointer && pointer->held();
}

}  // namespace engine
