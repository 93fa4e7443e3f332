#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"

#include "engine/assets/AssetReferences.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetDatabase;
class Component;
class JsonDocument;
class LoadReport;
class SceneObject;
class Transform;

// Builds the object trees of one prefab or scene file in the templates scene, where no component
// hook runs. It works in two passes: first every object, component and prefab instance, so that
// the whole tree exists; then every field value and override, so that a reference may name any
// object of the file, wherever it is written.
//
// An object entry:
//   { "name": "Gfx", "tag": "Vehicle", "layer": "Entity", "active": true,
//     "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "component": "MeshRenderer", "enabled": true, "fields": { ... } } ],
//     "children": [ ... ] }
// A prefab instance (also allowed as a file's root): the same keys, which change the copy, plus
//   { "prefab": "prefabs/wheels.json", "overrides": { "Wheel0:MeshRenderer.color": "#202020",
//                                                    "Wheel1:active": false,
//                                                    "Axle:children": [ { "name": "Wheel2" } ] } }
class PrefabLoader {
public:
    PrefabLoader(AssetDatabase& database, const JsonDocument& document, LoadReport& report);

    // The tree of a prefab file: every object, component and prefab instance, but no field value
    // yet. `onRoot` gets the root as soon as it exists, before anything below it is built, so that
    // files this one brings in can refer back to it.
    SceneObject* BuildPrefabTree(std::string_view defaultName, const std::function<void(SceneObject&)>& onRoot);
    // The field values and overrides of the tree built above. Kept apart so that a file may refer
    // to another whose own references lead back to it: referring needs only the other's tree.
    void ApplyPrefabValues();
    // The "objects" of a scene file, as children of `holder`, in order.
    std::vector<SceneObject*> BuildScene(const Json& objects, SceneObject& holder);

private:
    struct PendingFields {
        Ref<Component> component;
        const Json* fields;
        std::string objectPath;
        std::string typeName;
    };
    struct PendingOverrides {
        Ref<SceneObject> instance;
        const Json* overrides;
        std::string objectPath;
    };

    SceneObject* BuildEntry(const Json& entry, Transform* parent, const std::string& parentPath,
                            std::string_view defaultName, const std::function<void(SceneObject&)>* onRoot);
    SceneObject* MakeObject(const Json& entry, Transform* parent, const std::string& parentPath,
                            std::string_view defaultName, SceneObject*& base);
    void ReadTransform(const Json& value, SceneObject& object, const std::string& objectPath);
    void BuildComponents(const Json& list, SceneObject& object, const std::string& objectPath);
    void BuildComponent(const Json& entry, SceneObject& object, const std::string& objectPath);
    // name, tag, layer, active, position, rotation, scale; false when the value was refused.
    bool SetProperty(SceneObject& object, std::string_view property, const Json& value,
                     const std::string& objectPath, const std::string& field);
    bool CheckProperty(std::string_view property, const Json& value, const std::string& objectPath,
                       const std::string& field);
    bool ReadProperty(FieldHandle target, const Json& value, const std::string& objectPath, const std::string& field);
    // A component's "enabled", through its header; an error for components that are not behaviours.
    bool SetEnabled(Component& component, const Json& value, const std::string& objectPath, const std::string& typeName,
                    const std::string& field);
    void ApplyFields();
    void ApplyOverrides();
    void ApplyOverride(SceneObject& instance, const std::string& key, const Json& value,
                       const std::string& instancePath);
    // "Path/To/Object:children" in an instance's overrides adds objects below that child of the copy.
    static bool IsChildrenOverride(std::string_view key);
    void BuildAddedChildren(SceneObject& instance, const Json& overrides, const std::string& instancePath);
    void AddChildren(SceneObject& parent, const Json& entries, const std::string& parentPath, const std::string& field);
    // Where a copy of `base` and everything in it was written, and what each part was copied from.
    void RememberCopy(SceneObject& copy, const SceneObject* base, const std::string& objectPath, int line);
    // `cause`: where the problem lies that this one only follows from, if any.
    void Error(const Json& at, const std::string& objectPath, const std::string& field, std::string message,
               const std::string& cause = {});

    AssetDatabase& database_;
    const JsonDocument& document_;
    LoadReport& report_;
    AssetReferences references_;
    std::vector<PendingFields> fields_;
    std::vector<PendingOverrides> overrides_;
};

}  // namespace engine
