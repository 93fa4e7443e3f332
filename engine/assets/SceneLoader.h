#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/StagedScene.h"

namespace engine {

class AssetDatabase;
class LoadReport;
class SceneObject;

// Loads scene files: what exists when the game starts.
//   { "scene": "Main", "objects": [ { "name": "Camera", ... }, { "prefab": "prefabs/board.json" } ] }
// References in a scene start with the name of one of its roots: "#Camera:CameraRig".
class SceneLoader {
public:
    explicit SceneLoader(AssetDatabase& database);

    // Builds the scene's objects in the world's live scene and returns its roots. The whole scene
    // comes in at once, so references between its roots hold, and every object of it exists (and
    // is active, if it says so) before the first OnCreate of any of them runs. Nothing is added
    // when the file, or anything it needs, has a problem.
    std::vector<SceneObject*> Load(std::string_view path, LoadReport& report);
    // Builds the scene's objects in the templates scene only: for checking, dumps, or bringing in
    // later.
    StagedScene Stage(std::string_view path, LoadReport& report);
    // Brings a staged scene into the live scene, as Load does, and returns its roots.
    std::vector<SceneObject*> BringIn(const StagedScene& staged);

private:
    AssetDatabase& database_;
};

}  // namespace engine
