/*
 * Generates vertex and index lists for the primitive shapes on the CPU. Of and Disc choose a
 * builder, and the builders append to a mesh through AddQuad, AddLathe and AddCap, which offset
 * their indices by the vertices already there so that parts can be combined. Triangles wind
 * counter-clockwise seen from outside, which depends on the order of the corners and rings passed
 * in.
 */
#include "render/MeshGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace render {

namespace {

using engine::PrimitiveMesh;

void AddQuad(MeshGeometry& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
    // Counter-clockwise seen from the side the normal points to.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Faces do not share corners, so each keeps its own flat normal: 6 faces of 4 vertices give 24
// vertices and 36 indices.
MeshGeometry Box() {
    MeshGeometry mesh;
    const float h = 0.5f;
    AddQuad(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return mesh;
}

// A surface of revolution around y: rings from bottom to top, each a (radius, height) pair with
// the normal's (outward, up) parts.
struct Ring {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

// Rings must come bottom to top, or the triangles face inward. Two triangles per segment join
// neighbouring rings: with base 0 and 18 segments the stride is 19, so r = 1, s = 2 gives a = 21,
// b = 40 and the triangles 21, 22, 41 and 21, 41, 40.
void AddLathe(MeshGeometry& mesh, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        // The last vertex repeats the first one's position, so a + 1 needs no wrapping at the
        // seam.
        for (int s = 0; s <= segments; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::sin(angle);
            const float z = std::cos(angle);
            // The tiny offset keeps normalize from dividing by zero if a ring's normal is zero.
            mesh.vertices.push_back(
                {{x * ring.radius, ring.y, z * ring.radius}, glm::normalize(glm::vec3(x * ring.normalOut, ring.normalUp, z * ring.normalOut) + glm::vec3(1e-6f))});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + r * stride + s;
            const std::uint32_t b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
}

void AddCap(MeshGeometry& mesh, float radius, float y, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 normal{0, up ? 1.0f : -1.0f, 0};
    mesh.vertices.push_back({{0, y, 0}, normal});
    for (int s = 0; s <= segments; ++s) {
        const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({{std::sin(angle) * radius, y, std::cos(angle) * radius}, normal});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s;
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        } else {
            // Seen from below the rim runs the other way round, so its two vertices swap to keep
            // the front facing down.
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        }
    }
}

// A sphere's rings between two latitudes (radians from the south pole), shifted up by `lift`.
void SphereRings(std::vector<Ring>& rings, float radius, float lift, float fromAngle, float toAngle, int steps) {
    // Angle 0 is the south pole (out 0, up -1) and half pi the equator (out 1, up 0). The unit
    // direction doubles as the normal, so lift shifts only the position.
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        const float out = std::sin(a);
        const float up = -std::cos(a);
        rings.push_back({out * radius, up * radius + lift, out, up});
    }
}

MeshGeometry Sphere() {
    MeshGeometry mesh;
    std::vector<Ring> rings;
    // Coarse enough for the software renderer to draw thousands, round enough for a head or a coin.
    SphereRings(rings, 0.5f, 0.0f, 0.0f, glm::pi<float>(), 9);
    AddLathe(mesh, rings, 18);
    return mesh;
}

MeshGeometry Capsule() {
    MeshGeometry mesh;
    const float radius = 0.25f;
    std::vector<Ring> rings;
    // The halves span y from -0.5 to -0.25 and from 0.25 to 0.5. Each has an equator ring of
    // radius 0.25, and AddLathe joins those two into the straight side.
    SphereRings(rings, radius, -0.5f + radius, 0.0f, glm::half_pi<float>(), 6);
    SphereRings(rings, radius, 0.5f - radius, glm::half_pi<float>(), glm::pi<float>(), 6);
    AddLathe(mesh, rings, 20);
    return mesh;
}

MeshGeometry Cylinder() {
    MeshGeometry mesh;
    AddLathe(mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, 24);
    // The caps bring their own rim vertices with vertical normals, so the edge stays sharp against
    // the side's outward normals.
    AddCap(mesh, 0.5f, 0.5f, true, 24);
    AddCap(mesh, 0.5f, -0.5f, false, 24);
    return mesh;
}

}  // namespace

MeshGeometry MeshGeometry::Of(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Sphere: return Sphere();
        case PrimitiveMesh::Capsule: return Capsule();
        case PrimitiveMesh::Cylinder: return Cylinder();
        case PrimitiveMesh::Plane: {
            MeshGeometry plane;
            AddQuad(plane, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
            return plane;
        }
        case PrimitiveMesh::Quad: {
            MeshGeometry quad;
            AddQuad(quad, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
            return quad;
        }
    }
    // Reached only by a value outside the cases above.
    return Box();
}

MeshGeometry MeshGeometry::Disc(int segments) {
    MeshGeometry disc;
    AddCap(disc, 0.5f, 0.0f, true, segments);
    return disc;
}

}  // namespace render
