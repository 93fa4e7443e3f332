#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"
#include "engine/physics/Ray.h"

namespace engine {

// A perspective camera. It looks along its transform's forward (+z) with its up as screen up, and
// sees the whole screen (Screen::width() x Screen::height() pixels). Its transform's scale is not
// used.
//
// Screen points are pixels with the origin at the bottom-left corner and y up; their z is the
// distance in front of the camera along its forward, in world units (negative behind it).
class Camera final : public Behaviour {
public:
    // The first enabled camera tagged "MainCamera", else the first enabled camera, of the current
    // world, in the order they were enabled; none when there is no enabled camera.
    static Camera* main();

    // Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float degrees) { fieldOfView_ = degrees; }
    // On a screen narrower than this aspect (width / height), the vertical field of view opens up
    // so that the view is as wide as it is at this aspect: a scene framed for a 9:16 phone keeps
    // its sides on a taller one. 0 (the default): the field of view holds on every screen.
    float minimumAspect() const { return minimumAspect_; }
    void minimumAspect(float value) { minimumAspect_ = value; }
    float nearClipPlane() const { return nearClipPlane_; }
    void nearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void farClipPlane(float distance) { farClipPlane_ = distance; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void backgroundColor(const Color& value) { backgroundColor_ = value; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The world point at screen point (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // From the near plane through the screen point (its z is ignored); the direction has length 1.
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;

    // For the renderer. The view matrix maps the world to camera space (x right, y up, z forward);
    // the projection maps camera space to OpenGL clip space (depth -1 at the near plane, 1 at the
    // far plane).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    ENGINE_FIELDS;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Lens {
        float tanHalfFov;
        float nearPlane;
        float farPlane;
    };
    // The lens settings, made safe: bad data is reported once and replaced by the defaults.
    Lens ValidLens() const;
    glm::vec3 ToCameraSpace(const glm::vec3& worldPoint) const;

    float fieldOfView_ = 60.0f;
    float minimumAspect_ = 0.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    mutable OnceReporter badLens_;
};

}  // namespace engine
