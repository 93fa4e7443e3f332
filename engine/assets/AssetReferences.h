#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ReferenceResolver.h"

namespace engine {

class AssetDatabase;
class LoadReport;
class SceneObject;

// Resolves the references of one file: "#..." inside the file (from its root, or in a scene from
// its roots) and paths to other files, which are loaded on first use.
class AssetReferences final : public ReferenceResolver {
public:
    AssetReferences(AssetDatabase& database, LoadReport& report);

    // A prefab file: references start from its root.
    void SetRoot(SceneObject& root);
    // A scene file: references name one of its roots first.
    void SetRoots(std::vector<SceneObject*> roots);

    Result Resolve(std::string_view text, bool (*accepts)(const Object&), std::string_view targetName) override;
    const TypeInfo* TypeOf(const Object& object) const override;

    // "a MeshRenderer", "the object 'Gfx'", "a MergeData": what a reference landed on.
    std::string Describe(const Object& object) const;

private:
    enum class Scope { DataAsset, Prefab, Scene };

    Result Pick(std::string_view text, SceneObject& object, bool hasComponent, const std::string& component,
                bool (*accepts)(const Object&), std::string_view targetName) const;
    // A reference into the file that names nothing, or the wrong thing: when the path runs into a
    // stand-in for an instance that failed, the problem follows from that failure.
    Result WithStandInCause(Result result, std::string_view objectPath) const;
    Result Check(std::string_view text, Object& target, bool (*accepts)(const Object&), std::string_view targetName) const;

    AssetDatabase& database_;
    LoadReport& report_;
    Scope scope_ = Scope::DataAsset;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
