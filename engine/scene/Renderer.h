#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/scene/PrimitiveMesh.h"

namespace engine {

// What a drawn object looks like: a primitive shape and the colour of its own material. Each
// renderer has its own material, so changing one colour never changes another object's. The
// renderer draws enabled renderers on active objects; this class only holds the state.
class Renderer : public Behaviour {
public:
    PrimitiveMesh mesh() const { return mesh_; }
    void mesh(PrimitiveMesh value) { mesh_ = value; }

    // The material colour.
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }

    ENGINE_FIELDS;

protected:
    Renderer() = default;

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    Color color_ = Color::White();
};

}  // namespace engine
