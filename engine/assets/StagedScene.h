#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// The objects of a scene file built in the templates scene, where no component hook runs: for
// checking, dumping, or bringing into the live scene. They are removed with it.
class StagedScene {
public:
    StagedScene() = default;
    StagedScene(SceneObject& holder, std::string path);
    StagedScene(StagedScene&& other) noexcept;
    StagedScene& operator=(StagedScene&& other) noexcept;
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;
    ~StagedScene();

    explicit operator bool() const { return static_cast<bool>(holder_); }
    const std::string& path() const { return path_; }
    // The scene's root objects, in file order; they hang below a holder object.
    std::vector<SceneObject*> roots() const;
    SceneObject* holder() const { return holder_.Get(); }

private:
    void Release();

    Ref<SceneObject> holder_;
    std::string path_;
};

}  // namespace engine
