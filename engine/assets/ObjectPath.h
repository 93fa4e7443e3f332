#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class TypeInfo;

// The reference syntax of asset files.
//   "#"                    the file's root object          "#:Mover"   a component on the root
//   "#Board/Row0/Cell2"    an object below the root        "#Board/Row0/Cell2:GridBox"
//   "#Lanes/Lane[1]"       the second child named "Lane"   "#Gfx:MeshRenderer[1]" the second one
//   "data/merge.json"      another file (data asset, or a prefab's root)
//   "prefabs/lane.json:Lane", "prefabs/board.json#Row0:GridRow"   a component or object in a prefab
// In a scene file, which has several roots, the first name after '#' names the root.
struct ReferenceText {
    std::string file;        // empty for a reference inside the same file
    std::string objectPath;  // below the root (or, in a scene, starting with a root); empty = the root
    std::string component;   // "GridBox" or "GridBox[1]"; empty = the object itself
    bool hasComponent = false;
};

class ObjectPath {
public:
    // The parts of a reference, or nullopt with the reason in `why`. File paths are not checked here.
    static std::optional<ReferenceText> Parse(std::string_view text, std::string& why);

    // The object at `path` below `root` ("" is the root itself); null with the reason in `why`.
    static SceneObject* Find(SceneObject& root, std::string_view path, std::string& why);
    // The same for a list of roots, whose first segment names the root.
    static SceneObject* FindAmong(const std::vector<SceneObject*>& roots, std::string_view path, std::string& why);
    // The component named by "Type" or "Type[n]" on an object.
    static Component* FindComponent(const SceneObject& object, std::string_view selector, std::string& why);
    // The registered type named in data, including the built-in Transform.
    static const TypeInfo* FindComponentType(std::string_view name);

    // How the writer spells an object among its siblings ("Cell", "Cell[2]") and a component on
    // its object ("GridBox", "GridBox[1]"); empty when the component's type has no registered name.
    static std::string SegmentFor(const SceneObject& object, const std::vector<SceneObject*>& siblings);
    static std::string ComponentSelectorFor(const Component& component);
    // Names cannot hold the characters the syntax uses.
    static bool IsUsableName(std::string_view name);
};

}  // namespace engine
