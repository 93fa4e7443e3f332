/*
 * Uploads a mesh once and streams its instances to the GPU at each draw. The constructor records
 * the attribute layout in a vertex array; Add and Clear touch only the CPU list, which Draw copies
 * to the instance buffer. Draw leaves that list filled, so the caller has to Clear it before
 * collecting the next frame. Construction, Draw and destruction need a current OpenGL context.
 */
#include "render/MeshBatch.h"

#include <algorithm>

namespace render {

namespace {

// Attribute locations shared with the mesh shaders.
constexpr GLuint PositionLocation = 0;
constexpr GLuint NormalLocation = 1;
constexpr GLuint ModelLocation = 2;  // four columns: 2..5
constexpr GLuint ColorLocation = 6;

}  // namespace

MeshBatch::MeshBatch(const MeshGeometry& geometry, std::size_t reserve) {
    instances_.reserve(reserve);
    indexCount_ = static_cast<GLsizei>(geometry.indices.size());
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(PositionLocation);
    glVertexAttribPointer(PositionLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(NormalLocation);
    glVertexAttribPointer(NormalLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));

    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so Draw need not bind the index buffer; unbinding
    // it before the vertex array would lose it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute takes four consecutive locations of one vec4 each: column 2 goes to
    // location 4, 32 bytes into model. The divisor of 1 advances it once per instance instead of
    // once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(ModelLocation + column);
        glVertexAttribPointer(ModelLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(ModelLocation + column, 1);
    }
    glEnableVertexAttribArray(ColorLocation);
    glVertexAttribPointer(ColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(ColorLocation, 1);
    glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

int MeshBatch::Draw() {
    if (instances_.empty()) return 0;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    // Storage at least doubles when it grows, so reallocation stays rare: from 0, 300 instances
    // reserve 300, and 301 then reserve 600. The buffer name does not change, so the vertex
    // array's pointers stay valid.
    if (instances_.size() > capacity_) {
        capacity_ = std::max(instances_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace render
