#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
class ValidationContext;
}  // namespace engine

namespace game {

// How the game's data rules look at what `crushlane validate` loaded: a scene file is one group of
// roots that play together, a prefab is a group of its own. Rules that need to see a whole level
// (its lanes with their paths, its board with its purchases) judge scenes and level prefabs, not
// the parts those are built from.
class ValidationTrees {
public:
    struct Group {
        std::string file;
        std::vector<engine::SceneObject*> roots;
        bool isScene = false;
    };

    // Every scene file with its roots, in file order, then every prefab.
    static std::vector<Group> Groups(const engine::ValidationContext& context);

    // Every component of type T in a group, inactive objects included.
    template <class T>
    static std::vector<T*> ComponentsIn(const Group& group) {
        std::vector<T*> found;
        for (const engine::SceneObject* root : group.roots)
            root->GetComponentsInChildren(found, /*includeInactive=*/true);
        return found;
    }

    // True for the template root of a prefab file (not a copy of one, nor an object of a scene).
    static bool IsPrefabRoot(const engine::SceneObject& object, const engine::ValidationContext& context);
    // Active as far as its scene can tell: the object and every object above it, up to `root`.
    static bool ActiveInTree(const engine::SceneObject& object, const engine::SceneObject& root);
    // The topmost object above `object` (itself when it has no parent).
    static const engine::SceneObject& TopOf(const engine::SceneObject& object);
    // True when `object` is `top` or lies below it.
    static bool IsAtOrBelow(const engine::SceneObject& object, const engine::SceneObject& top);
};

}  // namespace game
