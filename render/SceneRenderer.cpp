/*
 * Draws the world as the main camera sees it. Each frame it clears the picture and paints the sky,
 * then sorts the visible meshes, planned roads and particles into instance batches by mesh kind
 * and by whether they are see-through. The opaque batches are drawn first and fill the depth
 * buffer; blob shadows, see-through meshes and labels then blend over them in that order, tested
 * against that depth but not writing to it. The batches are kept between frames and refilled each
 * time.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/path/RoadExtruder.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SkinnedMeshRenderer.h"
#include "engine/time/World.h"
#include "engine/ui/WorldText.h"
#include "render/GlyphCache.h"
#include "render/QuadBatch.h"
#include "render/ShaderProgram.h"
#include "render/TextDrawer.h"

namespace render {

namespace {

using engine::PrimitiveMesh;

constexpr const char* MeshVertexSource = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in mat4 inModel;
layout(location = 6) in vec4 inColor;
uniform mat4 viewProjection;
out vec3 normal;
out vec4 color;
out vec3 worldPosition;
void main() {
    vec4 world = inModel * vec4(inPosition, 1.0);
    // The inverse transpose of rotation times scale, without inverting a matrix per vertex.
    vec3 squared = vec3(dot(inModel[0].xyz, inModel[0].xyz), dot(inModel[1].xyz, inModel[1].xyz),
                        dot(inModel[2].xyz, inModel[2].xyz));
    normal = mat3(inModel) * (inNormal / max(squared, vec3(1e-8)));
    color = inColor;
    worldPosition = world.xyz;
    gl_Position = viewProjection * world;
}
)";

// Ambient light follows the normal's height: a face looking up gets the sky colour, one looking
// down the ground colour, an upright one half of each. Haze starts 30 units from the camera,
// reaches 0.5 at 65 and stops at 0.6 from 72 on, so distant things never fade out completely.
constexpr const char* MeshFragment = R"(#version 330 core
in vec3 normal;
in vec4 color;
in vec3 worldPosition;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 cameraPosition;
uniform vec3 fogColor;
out vec4 fragment;
void main() {
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, lightDirection), 0.0);
    vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = color.rgb * (ambient + lightColor * diffuse);
    // Distance haze towards the sky keeps the far end of the lanes calm.
    float distance = length(worldPosition - cameraPosition);
    float haze = clamp((distance - 30.0) / 70.0, 0.0, 0.6);
    fragment = vec4(mix(lit, fogColor, haze), color.a);
}
)";

// Makes one triangle from the vertex number alone, without a buffer: numbers 0, 1 and 2 land at
// (-1, -1), (3, -1) and (-1, 3), which covers the whole screen. Depth 0.999 puts it just in front
// of the far plane.
constexpr const char* SkyVertex = R"(#version 330 core
out float height;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    height = corner.y * 0.5;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.999, 1.0);
}
)";

constexpr const char* SkyFragment = R"(#version 330 core
in float height;
uniform vec3 top;
uniform vec3 bottom;
out vec4 fragment;
void main() { fragment = vec4(mix(bottom, top, clamp(height, 0.0, 1.0)), 1.0); }
)";

glm::vec4 ToVec4(const engine::Color& color) { return {color.r, color.g, color.b, color.a}; }

// Finds `part` anywhere in `name`, ignoring case, so "LeftArm" matches "arm", and so would
// "Armor". The cast to unsigned char is needed because std::tolower is undefined for negative
// values.
bool NameHas(std::string_view name, std::string_view part) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(name.begin(), name.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

// The whole model's motion for the animator's state, in the animator object's space.
glm::mat4 BodyPose(const engine::Animator& animator) {
    // The pose depends only on the state's name and time, so nothing is stored between frames. A
    // state not named below leaves the body still.
    const std::string& state = animator.currentState();
    const float t = animator.stateTime();
    glm::mat4 pose(1.0f);
    if (state == "Walk" || state == "SlowWalk") {
        const float pace = state == "Walk" ? 7.0f : 3.5f;
        // The absolute value lifts the body twice for each full sway, once per step. At pace 7 a
        // sway takes about 0.9 seconds.
        pose = glm::translate(pose, {0.0f, std::abs(std::sin(t * pace)) * 0.06f, 0.0f});
        pose = glm::rotate(pose, std::sin(t * pace) * glm::radians(6.0f), {0, 0, 1});
    } else if (state == "Crawl") {
        pose = glm::translate(pose, {0.0f, 0.0f, 0.0f});
        // The body leans 70 degrees about the x axis and rocks between 66 and 74.
        pose = glm::rotate(pose, glm::radians(70.0f) + std::sin(t * 4.0f) * glm::radians(4.0f), {1, 0, 0});
    } else if (state == "Dance") {
        pose = glm::translate(pose, {0.0f, std::abs(std::sin(t * 6.0f)) * 0.12f, 0.0f});
        pose = glm::rotate(pose, std::sin(t * 3.0f) * glm::radians(30.0f), {0, 1, 0});
    }
    return pose;
}

// Arms and legs swing about their top, opposite on the two sides.
glm::mat4 LimbSwing(const engine::Animator& animator, const engine::SceneObject& part) {
    const std::string& state = animator.currentState();
    if (state.empty()) return glm::mat4(1.0f);
    const std::string& name = part.name();
    const bool arm = NameHas(name, "arm");
    const bool leg = NameHas(name, "leg");
    if (!arm && !leg) return glm::mat4(1.0f);
    const float side = part.transform().localPosition().x < 0.0f ? 1.0f : -1.0f;
    // Every other non-empty state, "Crawl" included, swings the limbs at the pace of "Walk".
    const float pace = state == "SlowWalk" ? 3.5f : (state == "Dance" ? 6.0f : 7.0f);
    // `side` flips the swing between left and right, and the last factor sets arms against legs,
    // so an arm moves opposite to the leg on its own side. Legs reach 28 degrees, arms 22.
    float angle = std::sin(animator.stateTime() * pace) * glm::radians(leg ? 28.0f : 22.0f) * side * (leg ? 1.0f : -1.0f);
    if (arm && state != "Dance") angle -= glm::radians(70.0f);  // zombies reach forward
    // Read from right to left, this moves the point (0, 0.5, 0) to the origin, turns, and moves it
    // back, so that point stays fixed while the rest of the part swings.
    glm::mat4 swing = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f});
    swing = glm::rotate(swing, angle, {1, 0, 0});
    return glm::translate(swing, {0.0f, -0.5f, 0.0f});
}

// The nearest animator, on the object itself or above it, decides. If it is disabled the search
// stops with null and does not go on to one higher up.
const engine::Animator* AnimatorAbove(const engine::SceneObject& object) {
    for (const engine::Transform* node = &object.transform(); node; node = node->parent()) {
        if (const auto* animator = node->sceneObject().GetComponent<engine::Animator>()) {
            return animator->isActiveAndEnabled() ? animator : nullptr;
        }
    }
    return nullptr;
}

// A small, fixed hash, so each effect throws its particles the same way every time.
float Hash(std::uint32_t seed) {
    // The shifts and multiplications mix the bits so that neighbouring seeds give unrelated
    // results. The low 24 bits, which a float holds exactly, are then scaled to the range 0 to 1,
    // both ends included.
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    return static_cast<float>(seed & 0xffffffU) / static_cast<float>(0xffffffU);
}

constexpr int ParticlesPerEffect = 14;

// An object destroyed this frame still exists until the frame ends, but it is already gone for the
// player: the level being replaced must not show under (or over) the one that replaces it.
bool Drawn(const engine::SceneObject& object) { return object.activeInHierarchy() && !object.IsDestroyed(); }

}  // namespace

// Each mesh kind gets one opaque and one see-through batch. The enum value serves as the array
// index here and when collecting, so the kinds must run from 0 without gaps. Needs a current
// OpenGL context.
SceneRenderer::SceneRenderer()
    : meshShader_(std::make_unique<ShaderProgram>("mesh", MeshVertexSource, MeshFragment)),
      skyShader_(std::make_unique<ShaderProgram>("sky", SkyVertex, SkyFragment)) {
    for (std::size_t kind = 0; kind < MeshKinds; ++kind) {
        const MeshGeometry geometry = MeshGeometry::Of(static_cast<PrimitiveMesh>(kind));
        opaque_[kind] = std::make_unique<MeshBatch>(geometry, 1024);
        seeThrough_[kind] = std::make_unique<MeshBatch>(geometry, 256);
    }
    // The core profile does not draw without a bound vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &skyVertexArray_);
}

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &skyVertexArray_); }

// The clear happens in every case, so a world without a camera still gives a plain dark picture
// instead of the previous frame's remains.
void SceneRenderer::DrawSky(const engine::Camera* camera, const RenderSettings& settings, RenderStats& stats) {
    const engine::Color background = camera ? camera->backgroundColor() : engine::Color{0.1f, 0.1f, 0.12f, 1.0f};
    glClearColor(background.r, background.g, background.b, 1.0f);
    // Clearing depth obeys the depth mask, so depth writing must be on here. That is why Draw
    // turns it back on at its end.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !settings.skyGradient) return;
    const glm::vec3 base{background.r, background.g, background.b};
    skyShader_->Use();
    // Both colours derive from the background: a channel of 0.5 gives 0.39 for the top and 0.675
    // for the bottom.
    skyShader_->Set("top", base * 0.78f);
    skyShader_->Set("bottom", glm::mix(base, glm::vec3(1.0f), 0.35f));
    // The sky leaves the cleared depth untouched, so it cannot hide anything drawn later.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void SceneRenderer::CollectRenderer(const engine::Renderer& renderer) {
    const auto kind = static_cast<std::size_t>(renderer.mesh());
    // A mesh value beyond the known kinds has no batch to go to, and indexing with it would run
    // past the arrays.
    if (kind >= MeshKinds) return;
    const engine::SceneObject& object = renderer.sceneObject();
    glm::mat4 model = object.transform().localToWorldMatrix();
    if (dynamic_cast<const engine::SkinnedMeshRenderer*>(&renderer)) {
        if (const engine::Animator* animator = AnimatorAbove(object)) {
            const glm::mat4 root = animator->transform().localToWorldMatrix();
            // Read from right to left: the limb swings in its own mesh space, `model` takes it to
            // the world, the inverse of `root` to the animator's space where the body pose
            // applies, and `root` back to the world. All parts under one animator thus move
            // together about its origin.
            model = root * BodyPose(*animator) * glm::inverse(root) * model * LimbSwing(*animator, object);
        }
    }
    const glm::vec4 color = ToVec4(renderer.color());
    // Alpha picks the batch: 0 or less is not drawn, 0.5 goes to the see-through one, and 0.999 or
    // more counts as opaque and so writes depth.
    if (color.w <= 0.0f) return;
    (color.w < 0.999f ? seeThrough_ : opaque_)[kind]->Add(model, color);
}

void SceneRenderer::CollectUnbuiltRoad(const engine::RoadExtruder& road) {
    // A road is built before its first frame, and a level is made during a frame: that frame would
    // show the level without its roads. Until it is built, the road is drawn as it will be.
    if (!road.Segments().empty()) return;
    const int count = road.PlannedSegmentCount();
    const glm::vec4 color = ToVec4(road.segmentColor);
    if (color.w <= 0.0f) return;
    for (int i = 0; i < count; ++i) {
        const engine::RoadExtruder::SegmentPlacement segment = road.PlanSegment(i, count);
        // The scale applied last in code acts first on the mesh, so the box is sized along its own
        // axes before it is turned and placed.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), segment.position) * glm::mat4_cast(segment.rotation);
        model = glm::scale(model, segment.size);
        (color.w < 0.999f ? seeThrough_ : opaque_)[static_cast<std::size_t>(PrimitiveMesh::Box)]->Add(model, color);
    }
}

// Particles are not simulated: each position is worked out from the effect's time, so a frame can
// be drawn without knowing the one before.
void SceneRenderer::CollectParticles(engine::World& world) {
    particleCount_ = 0;
    for (const auto& object : world.scene().objects()) {
        if (!Drawn(*object)) continue;
        const auto* effect = object->GetComponent<engine::ParticleEffect>();
        if (!effect || !effect->isActiveAndEnabled() || !effect->isPlaying()) continue;
        // The lower bound keeps a duration of zero from dividing by zero in the next step.
        const float duration = std::max(effect->duration(), 0.05f);
        const float t = std::clamp(effect->time() / duration, 0.0f, 1.0f);
        const glm::vec3 origin = object->transform().position();
        // Each effect uses 42 consecutive seeds, three for each of 14 particles. Multiplying by
        // 7919 keeps the seed ranges of neighbouring object numbers from overlapping, so their
        // bursts differ.
        const auto seed = static_cast<std::uint32_t>(object->GetInstanceID()) * 7919U;
        glm::vec4 color = ToVec4(effect->startColor());
        // The colour fades evenly with time, and a finished effect, with t at 1, is skipped by the
        // next check.
        color.w *= 1.0f - t;
        if (color.w <= 0.01f) continue;
        for (int i = 0; i < ParticlesPerEffect; ++i) {
            const auto index = static_cast<std::uint32_t>(i) * 3U;
            const float angle = Hash(seed + index) * 6.2831853f;
            const float rise = 0.35f + 0.65f * Hash(seed + index + 1);
            const float speed = 2.0f + 2.5f * Hash(seed + index + 2);
            const glm::vec3 direction = glm::normalize(glm::vec3(std::cos(angle), rise * 1.5f, std::sin(angle)));
            // The outward move slows towards the end: halfway through the time, 0.75 of the
            // distance is already covered.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);
            glm::vec3 position = origin + direction * speed * eased * 0.6f;
            // A quadratic term acts as gravity: the height offset starts at 0.4, is -0.225 at half
            // time and -2.1 at the end.
            position.y += 0.4f - 2.5f * t * t;
            const float size = 0.22f * (1.0f - 0.7f * t);
            glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
            model = glm::rotate(model, t * 6.0f + angle, glm::normalize(glm::vec3(1.0f, rise, 0.3f)));
            model = glm::scale(model, glm::vec3(size));
            seeThrough_[static_cast<std::size_t>(PrimitiveMesh::Box)]->Add(model, color);
            ++particleCount_;
        }
    }
}

void SceneRenderer::Collect(engine::World& world, const RenderSettings& settings) {
    // The batches still hold the previous frame's instances; without clearing they would pile up.
    for (auto& batch : opaque_) batch->Clear();
    for (auto& batch : seeThrough_) batch->Clear();
    if (settings.ground) {
        glm::mat4 ground = glm::translate(glm::mat4(1.0f), {0.0f, settings.groundHeight, 20.0f});
        ground = glm::scale(ground, {400.0f, 1.0f, 400.0f});
        opaque_[static_cast<std::size_t>(PrimitiveMesh::Plane)]->Add(ground, settings.groundColor);
    }
    for (const auto& object : world.scene().objects()) {
        if (!Drawn(*object)) continue;
        for (const auto& component : object->components()) {
            if (const auto* renderer = dynamic_cast<const engine::Renderer*>(component.get())) {
                // A component can be disabled or destroyed while its object lives on, so it is
                // checked apart from the object.
                if (renderer->isActiveAndEnabled() && !renderer->IsDestroyed()) CollectRenderer(*renderer);
            } else if (const auto* road = dynamic_cast<const engine::RoadExtruder*>(component.get())) {
                if (road->isActiveAndEnabled() && !road->IsDestroyed()) CollectUnbuiltRoad(*road);
            }
        }
    }
    CollectParticles(world);
}

int SceneRenderer::DrawMeshes(std::array<std::unique_ptr<MeshBatch>, MeshKinds>& batches,
                              const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                              const RenderSettings& settings) {
    // This runs twice a frame, and the quad batch may have switched to its own shader in between,
    // so the program is bound again each time.
    meshShader_->Use();
    meshShader_->Set("viewProjection", viewProjection);
    // The shader uses this vector in a dot product as it stands, so it must have length 1. A zero
    // direction in the settings has no valid result.
    meshShader_->Set("lightDirection", glm::normalize(settings.lightDirection));
    meshShader_->Set("lightColor", settings.lightColor);
    meshShader_->Set("skyAmbient", settings.skyAmbient);
    meshShader_->Set("groundAmbient", settings.groundAmbient);
    meshShader_->Set("cameraPosition", cameraPosition);
    meshShader_->Set("fogColor", glm::vec3(0.75f, 0.84f, 0.9f));
    int calls = 0;
    for (auto& batch : batches) calls += batch->Draw();
    return calls;
}

void SceneRenderer::DrawShadows(engine::World& world, const RenderSettings& settings, QuadBatch& quads,
                                const glm::mat4& viewProjection, RenderStats& stats) {
    if (settings.shadowLayers.value == 0) return;
    quads.Begin(viewProjection);
    for (const auto& object : world.scene().objects()) {
        if (!Drawn(*object) || !settings.shadowLayers.Contains(object->layer())) continue;
        const engine::Transform* parent = object->transform().parent();
        // An object whose direct parent is on a shadow layer casts none of its own, so a body and
        // its parts do not stack several discs. Only the direct parent is looked at.
        if (parent && settings.shadowLayers.Contains(parent->sceneObject().layer())) continue;
        const glm::vec3 position = object->transform().position();
        const glm::vec3 scale = object->transform().lossyScale();
        // The wider of the two ground axes sets the disc, and the absolute value keeps a mirrored
        // scale from giving a negative radius.
        const float radius = settings.shadowRadius * std::max(std::abs(scale.x), std::abs(scale.z));
        // With a shadow height of 0.11, an object at height 3 gets its disc at 0.122 and one at
        // height 0 at 0.012. The small lift keeps the disc from flickering against a surface at
        // the same height.
        const float y = std::min(position.y, settings.shadowHeight) + 0.012f;
        const glm::vec3 c{position.x, y, position.z};
        quads.AddQuad({c + glm::vec3(-radius, 0, -radius), c + glm::vec3(-radius, 0, radius),
                       c + glm::vec3(radius, 0, radius), c + glm::vec3(radius, 0, -radius)},
                      QuadBatch::FullUv, {0.05f, 0.06f, 0.08f, 0.5f}, QuadKind::Blob);
        ++stats.shadows;
    }
    stats.drawCalls += quads.End();
}

void SceneRenderer::DrawWorldTexts(engine::World& world, const RenderSettings& settings, QuadBatch& quads,
                                   TextDrawer& text, const glm::mat4& viewProjection,
                                   const glm::vec3& cameraPosition, RenderStats& stats) {
    constexpr int RasterSize = 64;
    quads.Begin(viewProjection);
    for (const auto& object : world.scene().objects()) {
        if (!Drawn(*object)) continue;
        const auto* label = object->GetComponent<engine::WorldText>();
        if (!label || !label->isActiveAndEnabled() || label->text().empty()) continue;
        const engine::Transform& transform = object->transform();
        const glm::vec3 scale = transform.lossyScale();
        // Text is laid out in pixels at size 64, and this turns those pixels into world units: a
        // font size of 2 gives 0.03125 per pixel, so 64 pixels span 2 units before the object's
        // scale.
        const float unit = label->fontSize() / static_cast<float>(RasterSize);
        TextDrawer::Frame frame;
        frame.right = transform.right() * scale.x * unit;
        frame.up = transform.up() * scale.y * unit;
        frame.origin = transform.position();
        // Seen from its front side the label would read mirrored (a vehicle driving towards the
        // camera); it is drawn the right way round instead.
        if (glm::dot(transform.forward(), cameraPosition - frame.origin) > 0.0f) frame.right = -frame.right;
        if (settings.worldTextPlates) {
            const glm::vec2 size = text.Measure(label->text(), RasterSize);
            // The radius is in raster pixels, because `frame.right` and `frame.up` already carry
            // the world scale. A label measuring 80 by 64 gets 50, a quarter more than half its
            // longer side.
            const float radius = 0.5f * std::max(size.x, size.y) * 1.25f;
            const glm::vec3 back = frame.origin + transform.forward() * 0.01f;
            // The plate is added before its text. Depth writing is off here, so this order is what
            // keeps the letters on top.
            quads.AddQuad({back - frame.right * radius - frame.up * radius, back - frame.right * radius + frame.up * radius,
                           back + frame.right * radius + frame.up * radius, back + frame.right * radius - frame.up * radius},
                          QuadBatch::FullUv, {0.08f, 0.09f, 0.12f, 0.82f}, QuadKind::Disc);
        }
        TextDrawer::Style style;
        style.pixelSize = RasterSize;
        style.color = ToVec4(label->color());
        stats.glyphs += text.Draw(quads, label->text(), {0.0f, 0.0f}, label->alignment(), frame, style);
        ++stats.worldTexts;
    }
    stats.drawCalls += quads.End();
}

void SceneRenderer::Draw(engine::World& world, const RenderSettings& settings, glm::ivec2 viewport, QuadBatch& quads,
                         TextDrawer& text, RenderStats& stats) {
    glViewport(0, 0, viewport.x, viewport.y);
    // With culling off, surfaces show from both sides, and a mirrored scale, which reverses the
    // winding, does not make a mesh disappear.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    const engine::Camera* camera = engine::Camera::main();
    DrawSky(camera, settings, stats);
    stats.sceneObjects = static_cast<int>(world.scene().objects().size());
    // Without a camera there is no projection, so only the cleared picture and the object count
    // remain.
    if (!camera) return;

    const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const glm::vec3 cameraPosition = camera->transform().position();
    Collect(world, settings);
    for (const auto& batch : opaque_) stats.meshInstances += static_cast<int>(batch->size());
    for (const auto& batch : seeThrough_) stats.meshInstances += static_cast<int>(batch->size());
    stats.particles = particleCount_;

    stats.drawCalls += DrawMeshes(opaque_, viewProjection, cameraPosition, settings);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things still test against the opaque depth but do not write their own, so one
    // see-through surface does not cut out another drawn after it. They are not sorted by
    // distance.
    glDepthMask(GL_FALSE);
    DrawShadows(world, settings, quads, viewProjection, stats);
    stats.drawCalls += DrawMeshes(seeThrough_, viewProjection, cameraPosition, settings);
    DrawWorldTexts(world, settings, quads, text, viewProjection, cameraPosition, stats);
    // Puts back the state that the next frame's depth clear depends on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace render
