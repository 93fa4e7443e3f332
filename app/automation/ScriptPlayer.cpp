/*
 * Carries out a parsed script through the world's scripted pointer. AfterRemoval calls Advance,
 * which starts the next action only when the pointer has finished the one before. Run works out
 * the screen point at that moment, so an object is aimed at where it is then, and hands it to the
 * pointer. An action whose target cannot be worked out goes through Fail, which stores the error
 * with its script line and clears the pointer.
 */
#include "app/automation/ScriptPlayer.h"

#include "engine/assets/ObjectPath.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"

namespace crushlane {

namespace {

// The average of the four corners is the middle even of a turned rectangle. Its x and y serve as
// screen pixels directly, with no camera involved.
glm::vec2 CenterOf(const engine::UIElement& element) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& corner : element.GetWorldCorners()) sum += corner;
    return {sum.x / 4.0f, sum.y / 4.0f};
}

}  // namespace

ScriptPlayer& ScriptPlayer::Add(engine::World& world, InputScript script) {
    engine::PointerScript& pointer = engine::PointerScript::Of(world);
    return world.AddSystem<ScriptPlayer>(world, pointer, std::move(script));
}

ScriptPlayer::ScriptPlayer(engine::World& world, engine::PointerScript& pointer, InputScript script)
    : world_(world), pointer_(pointer), script_(std::move(script)) {}

// Running out of actions is not enough, as the pointer may still be busy with the last one, such
// as a drag.
bool ScriptPlayer::IsDone() const { return next_ >= script_.actions().size() && pointer_.IsDone(); }

void ScriptPlayer::AfterRemoval(engine::World&) { Advance(); }

void ScriptPlayer::Advance() {
    // If the pointer is still done after an action, the next one starts in the same call. `next_`
    // moves on before Run, so a failed action is not tried again.
    while (!Failed() && pointer_.IsDone() && next_ < script_.actions().size()) {
        if (!Run(script_.actions()[next_++])) return;
    }
}

void ScriptPlayer::Fail(const ScriptAction& action, const std::string& why) {
    error_ = script_.name() + ":" + std::to_string(action.line) + ": " + why;
    pointer_.Clear();
}

std::optional<glm::vec2> ScriptPlayer::ScreenPointOf(const ScriptPoint& point, const ScriptAction& action) {
    if (point.kind == ScriptPoint::Kind::Screen) return glm::vec2(point.position.x, point.position.y);
    glm::vec3 world = point.position;
    if (point.kind == ScriptPoint::Kind::Object) {
        std::string why;
        engine::SceneObject* object = engine::ObjectPath::FindAmong(world_.scene().Roots(), point.objectPath, why);
        // An object that exists but is inactive fails just like a missing one.
        if (!object || !object->activeInHierarchy()) {
            Fail(action, "no active object '" + point.objectPath + "' in the scene" + (why.empty() ? "" : ": " + why));
            return std::nullopt;
        }
        // Screen interface elements are aimed at in the middle of their rectangle.
        if (const auto* element = object->GetComponent<engine::UIElement>()) return CenterOf(*element);
        // This is the position of the transform, which need not be the middle of what is seen.
        world = object->transform().position();
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        Fail(action, "there is no camera to see the world point through");
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

std::optional<glm::vec2> ScriptPlayer::ButtonPoint(const ScriptAction& action) {
    std::string why;
    engine::SceneObject* object = engine::ObjectPath::FindAmong(world_.scene().Roots(), action.buttonPath, why);
    if (!object || !object->activeInHierarchy()) {
        Fail(action, "no active object '" + action.buttonPath + "' in the scene" + (why.empty() ? "" : ": " + why));
        return std::nullopt;
    }
    const auto* button = object->GetComponent<engine::Button>();
    const auto* element = object->GetComponent<engine::UIElement>();
    // Both components are needed, since the rectangle to aim at comes from the UIElement. If both
    // are missing, the message names Button.
    if (!button || !element) {
        Fail(action, "'" + action.buttonPath + "' is not a button (it has no " + (button ? "UIElement" : "Button") + ")");
        return std::nullopt;
    }
    return CenterOf(*element);
}

bool ScriptPlayer::Run(const ScriptAction& action) {
    using Kind = ScriptAction::Kind;
    // A wait has no target, so it returns before its unused `from` is taken for a point.
    if (action.kind == Kind::Wait) {
        pointer_.Wait(action.frames);
        return true;
    }
    const std::optional<glm::vec2> from =
        action.kind == Kind::Button ? ButtonPoint(action) : ScreenPointOf(action.from, action);
    if (!from) return false;
    switch (action.kind) {
        case Kind::Press: pointer_.Press(*from); break;
        case Kind::Move: pointer_.MoveTo(*from); break;
        case Kind::Release: pointer_.Release(*from); break;
        case Kind::Tap:
        case Kind::Button: pointer_.Tap(*from); break;
        case Kind::Drag: {
            // Both ends are fixed before the drag begins, so an object that moves meanwhile is not
            // followed.
            const std::optional<glm::vec2> to = ScreenPointOf(action.to, action);
            if (!to) return false;
            pointer_.Drag(*from, *to, action.frames);
            break;
        }
        // Already handled above; listed so that the switch covers each kind.
        case Kind::Wait: break;
    }
    return true;
}

}  // namespace crushlane
