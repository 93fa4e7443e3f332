/*
 * Turns the text of a reference into the object, component or data asset it names, or into an
 * error for the place that wrote it. Resolve splits the text and then searches either the file's
 * own roots or another file obtained from the database, which may load it at that moment. Both
 * ways end in Pick or Check, where the target is matched against the type the field holds. SetRoot
 * or SetRoots has to be called before '#' references can resolve; until then the file is treated
 * as a data asset, which has no objects.
 */
#include "engine/assets/AssetReferences.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {
std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

// "a MeshRenderer", "an AssetTable".
std::string WithArticle(std::string_view name) {
    const bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}
}  // namespace

AssetReferences::AssetReferences(AssetDatabase& database, LoadReport& report) : database_(database), report_(report) {}

void AssetReferences::SetRoot(SceneObject& root) {
    scope_ = Scope::Prefab;
    roots_ = {&root};
}

void AssetReferences::SetRoots(std::vector<SceneObject*> roots) {
    scope_ = Scope::Scene;
    roots_ = std::move(roots);
}

const TypeInfo* AssetReferences::TypeOf(const Object& object) const { return database_.TypeOf(object); }

std::string AssetReferences::Describe(const Object& object) const {
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(&object)) return "the object " + Quote(sceneObject->name());
    const TypeInfo* type = TypeOf(object);
    return type ? WithArticle(type->name) : std::string("a value of another type");
}

AssetReferences::Result AssetReferences::WithStandInCause(Result result, std::string_view objectPath) const {
    // A reference that resolved needs no cause, so the walk below is made only for errors.
    if (result.error.empty()) return result;
    // The deepest object the path reaches: the path's own object, or where it stopped.
    SceneObject* deepest = scope_ == Scope::Prefab ? roots_.front() : nullptr;
    std::string why;
    // Tries ever longer prefixes of the path: "Row0/Cell2" is looked up as "Row0" and then as a
    // whole. The increment steps past the slash just found, and the break on npos must come before
    // it, since npos plus one would wrap to 0 and start over.
    for (std::size_t end = 0;; ++end) {
        end = objectPath.find('/', end);
        const std::string_view prefix = objectPath.substr(0, end);
        SceneObject* reached = scope_ == Scope::Prefab ? ObjectPath::Find(*roots_.front(), prefix, why)
                                                       : ObjectPath::FindAmong(roots_, prefix, why);
        if (!reached) break;
        deepest = reached;
        if (end == std::string_view::npos) break;
    }
    // In a scene where not even the first name matches a root there is no deepest object, and the
    // error keeps an empty cause. In a prefab the search falls back on the root.
    if (deepest) result.cause = database_.StandInCause(*deepest);
    return result;
}

AssetReferences::Result AssetReferences::Check(std::string_view text, Object& target, bool (*accepts)(const Object&),
                                               std::string_view targetName) const {
    // A null accepts means that the field takes a target of any type.
    if (accepts && !accepts(target)) {
        return {nullptr, Quote(text) + " is " + Describe(target) + ", but the field holds " + WithArticle(targetName)};
    }
    return {&target, {}};
}

AssetReferences::Result AssetReferences::Pick(std::string_view text, SceneObject& object, bool hasComponent,
                                              const std::string& component, bool (*accepts)(const Object&),
                                              std::string_view targetName) const {
    // A component named in the text is binding: if it has the wrong type the reference fails, and
    // the object's other components are not tried.
    if (hasComponent) {
        std::string why;
        Component* found = ObjectPath::FindComponent(object, component, why);
        if (!found) return {nullptr, Quote(text) + " refers to nothing: " + why};
        return Check(text, *found, accepts, targetName);
    }
    if (!accepts || accepts(object)) return {&object, {}};
    // A path to an object stands for its component of the type the field holds.
    for (const auto& candidate : object.components()) {
        // The first match in component order wins, so with two components of the wanted type the
        // second can be reached only by naming it.
        if (accepts(*candidate)) return {candidate.get(), {}};
    }
    return {nullptr, Quote(text) + " refers to " + Describe(object) + ", which has no " + std::string(targetName)};
}

AssetReferences::Result AssetReferences::Resolve(std::string_view text, bool (*accepts)(const Object&),
                                                 std::string_view targetName) {
    // Empty text means a reference left unset: the result has neither a target nor an error.
    if (text.empty()) return {};
    std::string why;
    const std::optional<ReferenceText> parts = ObjectPath::Parse(text, why);
    if (!parts) return {nullptr, why};

    // No file part means a "#..." reference, which stays within the file being read.
    if (parts->file.empty()) {
        if (scope_ == Scope::DataAsset) {
            return {nullptr, Quote(text) + ": a data asset has no objects to refer to; '#' references are for prefabs and scenes"};
        }
        SceneObject* object = scope_ == Scope::Prefab ? ObjectPath::Find(*roots_.front(), parts->objectPath, why)
                                                      : ObjectPath::FindAmong(roots_, parts->objectPath, why);
        if (!object) return WithStandInCause({nullptr, Quote(text) + " refers to nothing: " + why}, parts->objectPath);
        // Also wraps a successful pick, which passes through unchanged; a missing component or a
        // wrong type may follow from a failed instance just as a missing object does.
        return WithStandInCause(Pick(text, *object, parts->hasComponent, parts->component, accepts, targetName),
                                parts->objectPath);
    }

    // The database finds files by normalized path, so "a/./b.json" and "a/b.json" must become the
    // same text before the lookup, or one file would be taken for two.
    const std::optional<std::string> path = AssetPath::Normalize(parts->file, why);
    if (!path) return {nullptr, why};
    const AssetDatabase::Lookup found = database_.Find(*path, report_);
    // The error is handed on together with its cause, so that the report can tell a problem that
    // merely follows from the one behind it.
    if (!found.asset) return {nullptr, found.error, found.cause};
    if (found.asset->dataAsset) {
        if (!parts->objectPath.empty() || parts->hasComponent) {
            return {nullptr, Quote(text) + ": " + Quote(*path) + " is a data asset; it has no objects or components"};
        }
        return Check(text, *found.asset->dataAsset, accepts, targetName);
    }
    if (!found.asset->prefab) {
        // Only a file still building its root gets here: the root is a copy of a prefab whose own
        // values lead back to this reference.
        return {nullptr, Quote(*path) + " holds nothing a reference can name yet: its root is a copy of a prefab "
                                        "whose values lead back here"};
    }
    SceneObject* object = ObjectPath::Find(*found.asset->prefab, parts->objectPath, why);
    if (!object) return {nullptr, Quote(text) + " refers to nothing: " + why};
    return Pick(text, *object, parts->hasComponent, parts->component, accepts, targetName);
}

}  // namespace engine
