#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerIndex.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"

namespace engine {

class Scene;

// A named object in the scene (or in a template) with a transform and an ordered list of components.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    // The object's own fields, described like a component's: copies, loading, dumps and checks
    // walk this description. Defaults are what a new object has (dumps leave them out).
    struct Header {
        std::string name;
        std::string tag = "Untagged";
        LayerIndex layer;
        bool active = true;

        ENGINE_INLINE_FIELDS(self, fields) {
            fields("name", self.name)("tag", self.tag)("layer", self.layer)("active", self.active);
        }
    };

    const std::string& name() const { return header_.name; }
    void name(std::string value) { header_.name = std::move(value); }
    const std::string& tag() const { return header_.tag; }
    void tag(std::string value) { header_.tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return header_.tag == value; }
    int layer() const { return header_.layer.value; }
    void layer(int value);

    bool activeSelf() const { return header_.active; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    bool IsTemplate() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), TypeInfoOf<T>());
        return added;
    }
    // Adds a component made by its type's factory, as loading and cloning do.
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* typed = ComponentCast<T>::Of(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (T* typed = ComponentCast<T>::Of(component.get())) out.push_back(typed);
        }
    }
    // Depth first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : transform_->children()) {
            if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const Transform* child : transform_->children()) {
            child->sceneObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            if (T* found = t->sceneObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The header: name, tag, layer, active.
    ENGINE_FIELDS;
    // After a write visit of the header: the active flag takes effect (hooks run as SetActive's do).
    void OnHeaderWritten();

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;

    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    // Re-derives activeInHierarchy for this subtree after a change of flag or parent and runs the
    // creation, enable and disable calls that follow from it.
    void OnHierarchyActiveChanged(bool wasActiveInHierarchy);
    void PropagateActive();
    void NotifyLayerChanged();
    // Runs OnCreate (once) and OnEnable for this object's components, in order.
    void Activate();
    void Deactivate();

    Scene* scene_;  // the scene that owns this object
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    Header header_;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
