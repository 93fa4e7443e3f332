/*
 * Gathers triangles in memory and streams them through one vertex buffer, drawing whenever the
 * texture changes and at the end. Calls go Begin, any number of Add calls, then End. The kind,
 * corner radius and size travel with each vertex, so different kinds that share a texture stay in
 * one draw. Blending and depth state are left to the caller.
 */
#include "render/QuadBatch.h"

#include <algorithm>

#include "render/ShaderProgram.h"

namespace render {

namespace {

constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec4 inParams;
uniform mat4 projection;
out vec2 uv;
out vec4 color;
out vec4 params;
void main() {
    uv = inUv;
    color = inColor;
    params = inParams;
    gl_Position = projection * vec4(inPosition, 1.0);
}
)";

// Adding 0.5 before the cut to int keeps an interpolated kind from falling to the number below.
// The last branch measures the signed distance to a rounded rectangle: for a 100 by 40 quad with
// radius 10, the middle of the right edge has q = (10, -10) and distance 0, so half the alpha
// remains, while the outer corner has q = (10, 10), distance 4.1, and vanishes. Discarded pixels
// write no depth either.
constexpr const char* FragmentSource = R"(#version 330 core
in vec2 uv;
in vec4 color;
in vec4 params;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    int kind = int(params.x + 0.5);
    vec4 c = color;
    if (kind == 1) {
        c.a *= texture(picture, uv).r;
    } else if (kind == 2) {
        c *= texture(picture, uv);
    } else if (kind == 3) {
        float d = length(uv - 0.5) * 2.0;
        float edge = max(fwidth(d), 1e-4);
        c.a *= 1.0 - smoothstep(1.0 - edge, 1.0, d);
    } else if (kind == 4) {
        float d = length(uv - 0.5) * 2.0;
        c.a *= 1.0 - smoothstep(0.35, 1.0, d);
    } else if (params.y > 0.0) {
        vec2 halfSize = params.zw * 0.5;
        vec2 p = (uv - 0.5) * params.zw;
        vec2 q = abs(p) - (halfSize - params.y);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - params.y;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragment = c;
}
)";

}  // namespace

// Needs a current OpenGL context. The vertex array remembers the buffer behind each attribute, so
// Flush can resize that buffer without describing the layout again.
QuadBatch::QuadBatch() : shader_(std::make_unique<ShaderProgram>("quad", VertexSource, FragmentSource)) {
    vertices_.reserve(6 * 1024);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, params)));
    glBindVertexArray(0);

    // Untextured quads sample a white pixel, so that one shader serves every kind.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only one level uploaded the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

QuadBatch::~QuadBatch() {
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Vertices still pending from an earlier batch are dropped, not drawn, so End must come before the
// next Begin.
void QuadBatch::Begin(const glm::mat4& projection) {
    projection_ = projection;
    vertices_.clear();
    texture_ = whiteTexture_;
    drawCalls_ = 0;
}

// Pending vertices were added for the old texture, so they are drawn before the switch. Quads
// using textures A, B, A therefore cost three draws, and A, A, B only two.
void QuadBatch::UseTexture(GLuint texture) {
    if (texture == 0) texture = whiteTexture_;
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void QuadBatch::AddQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                        const glm::vec4& color, QuadKind kind, GLuint texture, float cornerRadius) {
    UseTexture(texture);
    // Corner 3 lies across from corner 0 and corner 1 lies above it. The radius is held to half
    // the shorter side: 30 asked on a 100 by 20 quad becomes 10.
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    const glm::vec4 params{static_cast<float>(kind), std::min(cornerRadius, 0.5f * std::min(width, height)), width, height};
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back({corners[static_cast<std::size_t>(i)], uvs[static_cast<std::size_t>(i)], color, params});
    }
}

void QuadBatch::AddTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uvs,
                            const glm::vec4& color, QuadKind kind, GLuint texture) {
    UseTexture(texture);
    // With a radius of zero the shader skips the rounding, the only branch that reads the size.
    const glm::vec4 params{static_cast<float>(kind), 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 3; ++i) vertices_.push_back({corners[i], uvs[i], color, params});
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    shader_->Use();
    shader_->Set("projection", projection_);
    shader_->Set("picture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Capacity counts vertices and at least doubles when exceeded: after 6000, a batch of 6006
    // allocates 12000. Smaller batches reuse the storage.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

int QuadBatch::End() {
    Flush();
    return drawCalls_;
}

}  // namespace render
