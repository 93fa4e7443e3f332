/*
 * Owns a staged scene through its holder object: destroying or overwriting the StagedScene
 * destroys the holder, and moving it hands that duty on.
 */
#include "engine/assets/StagedScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

StagedScene::StagedScene(SceneObject& holder, std::string path) : holder_(holder), path_(std::move(path)) {}

StagedScene::StagedScene(StagedScene&& other) noexcept : holder_(other.holder_), path_(std::move(other.path_)) {
    // Without this the moved-from object's destructor would destroy the holder now owned here.
    other.holder_ = nullptr;
}

StagedScene& StagedScene::operator=(StagedScene&& other) noexcept {
    if (this != &other) {
        // The scene held so far is removed first, or nothing would be left to remove it.
        Release();
        holder_ = other.holder_;
        path_ = std::move(other.path_);
        other.holder_ = nullptr;
    }
    return *this;
}

StagedScene::~StagedScene() { Release(); }

void StagedScene::Release() {
    // Resolves only while the templates scene exists, so a world that went first is fine.
    if (SceneObject* holder = holder_.Get()) {
        Scene& scene = holder->scene();
        scene.Destroy(*holder);
        // Clears out the destroyed objects at once instead of leaving them marked in the scene.
        scene.RemoveDestroyed();
    }
    holder_ = nullptr;
}

std::vector<SceneObject*> StagedScene::roots() const {
    std::vector<SceneObject*> roots;
    if (SceneObject* holder = holder_.Get()) {
        for (const Transform* child : holder->transform().children()) roots.push_back(&child->sceneObject());
    }
    return roots;
}

}  // namespace engine
