#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/scene/PrimitiveMesh.h"
#include "render/MeshBatch.h"
#include "render/RenderSettings.h"
#include "render/RenderStats.h"

namespace engine {
class Animator;
class Camera;
class Renderer;
class RoadExtruder;
class SceneObject;
class World;
}  // namespace engine

namespace render {

class QuadBatch;
class ShaderProgram;
class TextDrawer;

// Draws the 3D scene as the main camera sees it: the sky, the ground, every enabled renderer on an
// active object (one instanced call per shape, opaque first, then see-through), roads not built yet
// as they will be, blob shadows, the particles of playing effects and the labels in the world.
class SceneRenderer {
public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Draws into the current framebuffer of the given pixel size.
    void Draw(engine::World& world, const RenderSettings& settings, glm::ivec2 viewport, QuadBatch& quads,
              TextDrawer& text, RenderStats& stats);

private:
    static constexpr std::size_t MeshKinds = 6;

    void DrawSky(const engine::Camera* camera, const RenderSettings& settings, RenderStats& stats);
    void Collect(engine::World& world, const RenderSettings& settings);
    void CollectRenderer(const engine::Renderer& renderer);
    void CollectUnbuiltRoad(const engine::RoadExtruder& road);
    void CollectParticles(engine::World& world);
    int DrawMeshes(std::array<std::unique_ptr<MeshBatch>, MeshKinds>& batches, const glm::mat4& viewProjection,
                   const glm::vec3& cameraPosition, const RenderSettings& settings);
    void DrawShadows(engine::World& world, const RenderSettings& settings, QuadBatch& quads,
                     const glm::mat4& viewProjection, RenderStats& stats);
    void DrawWorldTexts(engine::World& world, const RenderSettings& settings, QuadBatch& quads,
                        TextDrawer& text, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                        RenderStats& stats);

    std::unique_ptr<ShaderProgram> meshShader_;
    std::unique_ptr<ShaderProgram> skyShader_;
    unsigned int skyVertexArray_ = 0;
    std::array<std::unique_ptr<MeshBatch>, MeshKinds> opaque_;
    std::array<std::unique_ptr<MeshBatch>, MeshKinds> seeThrough_;
    int particleCount_ = 0;
};

}  // namespace render
