#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/PrimitiveMesh.h"

namespace render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// The triangles of one primitive shape, fitted to the unit cube around the origin: a box; a
// sphere of diameter 1; a capsule of diameter 0.5 and height 1 standing on y; a cylinder of
// diameter 1 and height 1 standing on y; a plane in x-z facing +y; a quad in x-y facing -z.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    static MeshGeometry Of(engine::PrimitiveMesh mesh);
    // A flat disc in x-z facing +y, radius 0.5 (blob shadows, particles seen from above).
    static MeshGeometry Disc(int segments);
};

}  // namespace render
