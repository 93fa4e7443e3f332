/*
 * Sorts the loaded object trees into groups for the data rules and answers where an object sits in
 * its tree. Groups asks IsPrefabRoot about each root, which counts as a prefab when the asset
 * database has a path for it; the others are gathered by their scene file. The remaining helpers
 * walk parent links upward and change nothing.
 */
#include "game/runtime/ValidationTrees.h"

#include <map>

#include "engine/assets/ValidationContext.h"
#include "engine/core/Transform.h"

namespace game {

std::vector<ValidationTrees::Group> ValidationTrees::Groups(const engine::ValidationContext& context) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> sceneIndex;
    std::vector<Group> prefabs;
    for (const engine::ValidationContext::Tree& tree : context.trees()) {
        if (IsPrefabRoot(*tree.root, context)) {
            prefabs.push_back({tree.file, {tree.root}, false});
            continue;
        }
        // The index is noted before the push, so it is the place the new group is about to take:
        // with two scenes seen, a third maps to 2. Later roots of that file join the same group,
        // even when other trees came between.
        const auto [at, added] = sceneIndex.try_emplace(tree.file, groups.size());
        if (added) groups.push_back({tree.file, {}, true});
        groups[at->second].roots.push_back(tree.root);
    }
    groups.insert(groups.end(), prefabs.begin(), prefabs.end());
    return groups;
}

bool ValidationTrees::IsPrefabRoot(const engine::SceneObject& object, const engine::ValidationContext& context) {
    return !context.database().PathOf(object).empty();
}

bool ValidationTrees::ActiveInTree(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* at = &object.transform(); at; at = at->parent()) {
        if (!at->sceneObject().activeSelf()) return false;
        // Tested after the active flag, so the flag of `root` itself still counts while objects
        // above it do not.
        if (&at->sceneObject() == &root) break;
    }
    return true;
}

const engine::SceneObject& ValidationTrees::TopOf(const engine::SceneObject& object) {
    const engine::Transform* at = &object.transform();
    while (at->parent()) at = at->parent();
    return at->sceneObject();
}

bool ValidationTrees::IsAtOrBelow(const engine::SceneObject& object, const engine::SceneObject& top) {
    for (const engine::Transform* at = &object.transform(); at; at = at->parent()) {
        if (&at->sceneObject() == &top) return true;
    }
    return false;
}

}  // namespace game
