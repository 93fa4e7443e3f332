/*
 * Checks that renderers cloned from a template keep its mesh and colour, compares the template
 * with a second clone after the first is recoloured, and looks up two kinds of renderer through
 * their common base.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SkinnedMeshRenderer.h"
#include "engine/time/World.h"

namespace {

TEST(Renderers, EachInstanceHasItsOwnMaterialColourAndClonesKeepShapeAndColour) {
    engine::World world;
    // The template lives in world.templates(), apart from the scene its clones are put in.
    auto& original = world.templates().CreateObject("Part").AddComponent<engine::SkinnedMeshRenderer>();
    original.mesh(engine::PrimitiveMesh::Capsule);
    original.SetColor({0.2f, 0.4f, 0.6f, 1.0f});

    auto& first = world.scene().Instantiate(original);
    auto& second = world.scene().Instantiate(original);
    EXPECT_EQ(first.mesh(), engine::PrimitiveMesh::Capsule);
    EXPECT_EQ(first.GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));

    first.SetColor(engine::Color::Black());
    EXPECT_EQ(second.GetColor(), original.GetColor());
}

TEST(Renderers, BothKindsAreFoundAsRenderers) {
    engine::World world;
    auto& object = world.scene().CreateObject("Model");
    object.AddComponent<engine::MeshRenderer>();
    object.AddComponent<engine::SkinnedMeshRenderer>();
    std::vector<engine::Renderer*> renderers;
    // The element type of the vector picks what is collected, so a vector of Renderer pointers
    // gathers both derived kinds from the object.
    object.GetComponents(renderers);
    EXPECT_EQ(renderers.size(), 2u);
}

}  // namespace
