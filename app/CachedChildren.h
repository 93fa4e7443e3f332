#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace crushlane {

// The components of type T under one root object, in depth-first order, found once for that root
// (inactive ones too) and answered from then on without walking the tree again. The player looks
// at the same few objects of a level every frame; the level's tree keeps its shape while it runs
// (pooled vehicles and zombies come and go under it, but they hold none of what it looks up), so
// walking it each frame would only find the same components again. Reading the list with the
// activity filter gives what GetComponentInChildren / GetComponentsInChildren give on that tree:
// an object active in the hierarchy has every ancestor active, so the walk reaches it.
template <class T>
class CachedChildren {
public:
    // The components under `root` (none without a root); looked up again when the root changes.
    const std::vector<engine::Ref<T>>& Under(const engine::SceneObject* root) {
        const engine::ObjectHandle handle = root ? root->Handle() : engine::ObjectHandle{};
        if (handle != root_ || !filled_) {
            root_ = handle;
            filled_ = true;
            found_.clear();
            items_.clear();
            if (root) root->GetComponentsInChildren(found_, true);
            for (T* item : found_) items_.emplace_back(item);
        }
        return items_;
    }
    // The first one on an object active in the hierarchy, as GetComponentInChildren<T>() finds it.
    T* FirstActive(const engine::SceneObject* root) {
        for (const engine::Ref<T>& item : Under(root)) {
            T* component = item.Get();
            if (component && component->sceneObject().activeInHierarchy()) return component;
        }
        return nullptr;
    }
    // The first one, active or not, as GetComponentInChildren<T>(true) finds it.
    T* First(const engine::SceneObject* root) {
        for (const engine::Ref<T>& item : Under(root)) {
            if (T* component = item.Get()) return component;
        }
        return nullptr;
    }
    // The ones on objects active in the hierarchy, in tree order, as GetComponentsInChildren<T>().
    void Active(const engine::SceneObject* root, std::vector<T*>& out) {
        for (const engine::Ref<T>& item : Under(root)) {
            T* component = item.Get();
            if (component && component->sceneObject().activeInHierarchy()) out.push_back(component);
        }
    }

private:
    engine::ObjectHandle root_;
    bool filled_ = false;
    std::vector<T*> found_;
    std::vector<engine::Ref<T>> items_;
};

}  // namespace crushlane
