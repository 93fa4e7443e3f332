#pragma once

#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

class ShaderProgram;

// How a quad's pixels are made.
enum class QuadKind : int {
    Solid = 0,   // its colour; rounded corners when given a radius
    Glyph = 1,   // the colour through the glyph atlas's coverage
    Texture = 2, // a picture tinted by the colour
    Disc = 3,    // a round plate with a crisp edge (labels above vehicles)
    Blob = 4,    // a soft round shadow
};

// Flat coloured and textured triangles in one buffer, drawn in as few calls as their textures
// allow: the interface, text in the world and the blob shadows. Positions are in whatever space the
// projection given to Begin expects (screen pixels for the interface, world units in the scene).
class QuadBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 params;  // kind, corner radius (pixels), width, height
    };

    QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    void Begin(const glm::mat4& projection);
    // Corners counter-clockwise from the bottom left, with their texture coordinates.
    void AddQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs, const glm::vec4& color,
                 QuadKind kind, GLuint texture = 0, float cornerRadius = 0.0f);
    void AddTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uvs,
                     const glm::vec4& color, QuadKind kind, GLuint texture = 0);
    // Draws what is pending; answers the draw calls made so far since Begin.
    int End();

    static constexpr std::array<glm::vec2, 4> FullUv{glm::vec2{0, 0}, glm::vec2{0, 1}, glm::vec2{1, 1}, glm::vec2{1, 0}};

private:
    void UseTexture(GLuint texture);
    void Flush();

    std::unique_ptr<ShaderProgram> shader_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    GLuint whiteTexture_ = 0;
    glm::mat4 projection_{1.0f};
    int drawCalls_ = 0;
};

}  // namespace render
