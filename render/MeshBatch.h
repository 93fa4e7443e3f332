#pragma once

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "render/MeshGeometry.h"

namespace render {

// One shape on the GPU and the instances of it drawn this frame: every copy costs one matrix and
// one colour, and the whole batch is one instanced draw call.
class MeshBatch {
public:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };

    explicit MeshBatch(const MeshGeometry& geometry, std::size_t reserve = 256);
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    ~MeshBatch();

    void Clear() { instances_.clear(); }
    void Add(const glm::mat4& model, const glm::vec4& color) { instances_.push_back({model, color}); }
    std::size_t size() const { return instances_.size(); }
    bool empty() const { return instances_.empty(); }

    // Uploads the instances and draws them; answers the number of draw calls made (0 or 1).
    int Draw();

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    GLsizei indexCount_ = 0;
    std::size_t capacity_ = 0;  // instances the GPU buffer holds
    std::vector<Instance> instances_;
};

}  // namespace render
