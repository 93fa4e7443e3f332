/*
 * Gathers the loaded prefabs, the data assets and the roots of staged scenes, lets checks visit
 * the components and data assets among them, and turns what they find into report entries with a
 * file, line and object path. A problem that comes from a prefab is reported with the place it
 * follows from. The trees are known by their roots and not owned, so the staged scenes must stay
 * alive while the context is used.
 */
#include "engine/assets/ValidationContext.h"

#include "engine/assets/LoadReport.h"
#include "engine/assets/StagedScene.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace engine {

ValidationContext::ValidationContext(const AssetDatabase& database, const std::vector<StagedScene>& scenes)
    : database_(database) {
    for (const LoadedAsset& asset : database.Loaded()) {
        if (asset.prefab) trees_.push_back({asset.path, asset.prefab});
        if (asset.dataAsset) dataAssets_.push_back(asset);
    }
    for (const StagedScene& scene : scenes) {
        for (SceneObject* root : scene.roots()) trees_.push_back({scene.path(), root});
    }
}

void ValidationContext::ForEachObject(const std::function<void(Object&)>& visit) const {
    std::vector<Component*> components;
    // Visits cover components and data assets, not the scene objects themselves. Inactive objects
    // are included.
    for (const Tree& tree : trees_) tree.root->GetComponentsInChildren(components, /*includeInactive=*/true);
    for (Component* component : components) visit(*component);
    for (const LoadedAsset& asset : dataAssets_) visit(*asset.dataAsset);
}

SourceLocation ValidationContext::Locate(const Object& object, std::string_view field) const {
    // "waves[2].count" is found on its own line, else on the line of "waves[2]", else of "waves".
    if (std::optional<SourceLocation> location = database_.Locate(object, field)) return *location;
    if (const auto* asset = dynamic_cast<const DataAsset*>(&object)) return {asset->assetPath(), 0, {}};
    if (const auto* component = dynamic_cast<const Component*>(&object)) return {{}, 0, component->name()};
    return {};
}

void ValidationContext::Report(LoadReport& report, const Object& object, std::string field, std::string message) const {
    SourceLocation where = Locate(object, field);
    // A copy that keeps a value of its prefab has the prefab's problem: it follows from there,
    // where the value is written (and where the prefab's own copy of the problem is reported).
    const std::string inherited = database_.InheritedFrom(object, field);
    // The type name is added after both lookups above, which take the bare field: "count" is
    // looked up, "Spawner.count" is reported.
    const TypeInfo* type = database_.TypeOf(object);
    if (type && !field.empty()) field = type->name + "." + field;
    report.Add({where.file, where.line, where.objectPath, std::move(field), std::move(message), inherited,
                inherited.empty() ? std::string() : " (the value comes from " + inherited + ")"});
}

void ValidationContext::ReportCopies(LoadReport& report, const std::vector<Problem>& problems) const {
    // The views borrow their text from the problems list, which has to stay unchanged while the
    // set is in use.
    std::set<std::tuple<const Object*, std::string_view, std::string_view>> found;
    for (const Problem& problem : problems) found.emplace(problem.object, problem.field, problem.message);
    for (const Problem& problem : problems) {
        // The farthest up the chain, so that every copy follows from the same place.
        const Object* first = nullptr;
        // Does not stop at an origin without the problem: if C is copied from B and B from A, and
        // just C and A have it, C still names A.
        for (const Object* at = database_.OriginOf(*problem.object); at; at = database_.OriginOf(*at)) {
            if (found.contains({at, problem.field, problem.message})) first = at;
        }
        if (!first) {
            Report(report, *problem.object, problem.field, problem.message);
            continue;
        }
        const SourceLocation where = Locate(*problem.object, problem.field);
        const SourceLocation origin = Locate(*first, problem.field);
        const std::string cause = AssetError{origin.file, origin.line, {}, {}, {}}.Where();
        std::string field = problem.field;
        const TypeInfo* type = database_.TypeOf(*problem.object);
        if (type && !field.empty()) field = type->name + "." + field;
        report.Add({where.file, where.line, where.objectPath, std::move(field), problem.message, cause,
                    " (copied from " + cause + ")"});
    }
}

}  // namespace engine
