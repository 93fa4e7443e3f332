/*
 * Turns a camera's transform and lens settings into view and projection matrices, and maps points
 * between world and screen. The projection and the point mappings take their lens from ValidLens,
 * so they agree on field of view and clip planes even when the fields hold bad data. Pixel sizes
 * are read from Screen on each call, so a resize takes effect at once. Enabled cameras enter a
 * shared registry, which main() searches.
 */
#include "engine/scene/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/scene/EnabledRegistry.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"

namespace engine {

ENGINE_REGISTER_TYPE(Camera);

namespace {
constexpr float DefaultFieldOfView = 60.0f;
constexpr float DefaultNearPlane = 0.3f;
constexpr float DefaultFarPlane = 1000.0f;
// Points on the camera's own plane have no screen position; they are taken as this close instead.
constexpr float MinimumDepth = 1e-6f;
}  // namespace

ENGINE_DESCRIBE(Camera, self, fields) {
    fields("fieldOfView", self.fieldOfView_)("minimumAspect", self.minimumAspect_)("nearClipPlane", self.nearClipPlane_)(
        "farClipPlane", self.farClipPlane_)("backgroundColor", self.backgroundColor_);
}

void Camera::OnEnable() { EnabledRegistry<Camera>::Add(*this); }
void Camera::OnDisable() { EnabledRegistry<Camera>::Remove(*this); }

Camera* Camera::main() {
    const World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (const Ref<Camera>& entry : EnabledRegistry<Camera>::Items()) {
        Camera* camera = entry.Get();
        // The registry spans the whole process and its entries are weak, so cameras that are gone
        // or belong to another world are passed over.
        if (!camera || &camera->world() != world || !camera->isActiveAndEnabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        // Only a fallback: the search goes on, since a tagged camera enabled later still wins.
        if (!first) first = camera;
    }
    return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// Screen keeps both sizes at one pixel or more, so this never divides by zero; 1080 x 1920 gives
// 0.5625.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Camera::Lens Camera::ValidLens() const {
    // NaN fails these comparisons, so it counts as bad data too; an infinite far plane passes them
    // and needs the check of its own.
    const bool valid = fieldOfView_ > 0.0f && fieldOfView_ < 180.0f && nearClipPlane_ > 0.0f &&
                       farClipPlane_ > nearClipPlane_ && std::isfinite(farClipPlane_);
    if (valid) {
        float tanHalfFov = std::tan(glm::radians(fieldOfView_) * 0.5f);
        // Narrower than the framing's aspect: as much across as at that aspect, more up and down.
        const float screenAspect = aspect();
        // Half the width is tanHalfFov times the aspect, so this factor keeps the width. With a
        // minimum of 0.5625 on a screen of aspect 0.45 it is 1.25, and 60 degrees open up to about
        // 71.6.
        if (std::isfinite(minimumAspect_) && screenAspect < minimumAspect_) tanHalfFov *= minimumAspect_ / screenAspect;
        return {tanHalfFov, nearClipPlane_, farClipPlane_};
    }
    badLens_.Report(this, [&] {
        return "The camera on '" + name() +
               "' needs a field of view between 0 and 180 degrees and 0 < near < far clip planes; the defaults are "
               "used";
    });
    // One bad value replaces the whole lens, and minimumAspect is not applied to the defaults.
    return {std::tan(glm::radians(DefaultFieldOfView) * 0.5f), DefaultNearPlane, DefaultFarPlane};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: move its position to the origin first, then undo its
    // rotation. The conjugate equals the inverse only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    const Lens lens = ValidLens();
    // The tangent may have been widened, so the full angle is worked back from it rather than read
    // from fieldOfView_.
    return glm::perspectiveLH_NO(2.0f * std::atan(lens.tanHalfFov), aspect(), lens.nearPlane, lens.farPlane);
}

glm::vec3 Camera::ToCameraSpace(const glm::vec3& worldPoint) const {
    const Transform& t = transform();
    return glm::conjugate(t.rotation()) * (worldPoint - t.position());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const Lens lens = ValidLens();
    const glm::vec3 local = ToCameraSpace(worldPoint);
    float depth = local.z;
    // The sign is kept, so a point just behind the camera's plane still counts as behind.
    if (std::abs(depth) < MinimumDepth) depth = depth < 0.0f ? -MinimumDepth : MinimumDepth;
    const float halfHeight = depth * lens.tanHalfFov;
    const float halfWidth = halfHeight * aspect();
    const float width = static_cast<float>(pixelWidth());
    const float height = static_cast<float>(pixelHeight());
    // A point straight ahead has local x and y of 0 and lands in the middle, (540, 960) on a 1080
    // x 1920 screen. The returned z is the true depth, not the clamped one.
    return {(local.x / halfWidth * 0.5f + 0.5f) * width, (local.y / halfHeight * 0.5f + 0.5f) * height, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Lens lens = ValidLens();
    // Undoes the mapping in WorldToScreenPoint: pixels 0 to width become -1 to 1, so x = 810 of
    // 1080 gives 0.5.
    const float ndcX = screenPoint.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const float depth = screenPoint.z;
    const float halfHeight = depth * lens.tanHalfFov;
    const glm::vec3 local{ndcX * halfHeight * aspect(), ndcY * halfHeight, depth};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    const Lens lens = ValidLens();
    const glm::vec3 onNearPlane = ScreenToWorldPoint({screenPoint.x, screenPoint.y, lens.nearPlane});
    // A near distance of 0 would put both points at the camera and leave no direction; ValidLens
    // rules that value out.
    return Ray(onNearPlane, onNearPlane - transform().position());
}

}  // namespace engine
