#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Json.h"

#include "engine/core/Fields.h"

namespace engine {

class AssetDatabase;
class Component;
class Object;
class Scene;
class SceneObject;

// Writes live objects back in the asset format (a scene file, or a prefab file for one tree), so
// that what a run built can be read, compared and loaded again: load -> instantiate -> write ->
// load gives the same tree. Every object is written out in full: prefab instances become plain
// objects. References to data assets and prefabs are written as their asset paths, which the
// database knows; a reference that cannot be written (to an object outside what is written, or to
// something not loaded from a file) is written as null and listed in problems().
class SceneWriter {
public:
    explicit SceneWriter(const AssetDatabase* database = nullptr);

    // Every root of the scene that is not being destroyed, as a scene file.
    Json Write(const Scene& scene, std::string_view sceneName = "Dump");
    Json Write(const std::vector<SceneObject*>& roots, std::string_view sceneName);
    // One tree as a prefab file: references inside it start from its root.
    Json WritePrefab(const SceneObject& root);

    // "objectPath: field: what could not be written", one per problem.
    const std::vector<std::string>& problems() const { return problems_; }

    // Indented text; names that are not valid UTF-8 are written with replacement characters.
    static std::string ToText(const Json& document);
    // Writes the scene to a file; false with the reason in `error`.
    static bool Dump(const Scene& scene, const AssetDatabase* database, const std::filesystem::path& file,
                     std::string& error);

private:
    void Index(const SceneObject& object, const std::string& path);
    Json WriteObject(const SceneObject& object, const std::string& objectPath);
    Json WriteComponent(const Component& component, const std::string& objectPath);
    // The fields that differ from their defaults (the same description of a new value).
    Json WriteChanged(const ConstFieldList& fields, const ConstFieldList& defaults, const std::string& fieldPath);
    Json WriteValue(ConstFieldHandle field, const std::string& fieldPath);
    Json WriteMap(ConstFieldHandle field, const std::string& fieldPath);
    Json WriteEvent(ConstFieldHandle field, const std::string& fieldPath);
    Json WriteReference(const Object* target, const std::string& fieldPath);
    std::optional<std::string> NameInFile(const Object& target) const;
    std::optional<std::string> NameInTemplate(const Object& target) const;
    void Problem(const std::string& fieldPath, const std::string& message);

    const AssetDatabase* database_;
    bool prefabForm_ = false;
    // In-file paths of the objects being written, by handle.
    std::unordered_map<std::uint64_t, std::string> paths_;
    std::string objectPath_;
    std::vector<std::string> problems_;
};

}  // namespace engine
