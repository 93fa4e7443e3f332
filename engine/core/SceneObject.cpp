/*
 * Builds scene objects and carries changes of their active flag through the hierarchy. An object's
 * effective activity is its own flag combined with its parent's, kept in activeInHierarchy_ and
 * recomputed for a whole subtree before any hook runs. Components all enter through Attach, which
 * runs OnCreate at once in a live, active object; otherwise created_ stays false and Activate
 * makes the call later. In a template scene or during a tree build only the flags move.
 */
#include "engine/core/SceneObject.h"

#include <optional>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"
#include "engine/time/World.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene) {
    header_.name = std::move(name);
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform_ = transform.get();
    // transform_ has to be set before this call, because Attach copies it into the new component;
    // that is how the transform comes to point at itself.
    Attach(std::move(transform), TypeInfoOf<Transform>());
}

SceneObject::~SceneObject() {
    // Children are owned by the scene too; only the links are ours to undo.
    if (transform_) {
        // The components are still alive here, as members are destroyed after this body. The
        // children's links are simply cleared, while DetachFromParent also corrects the surviving
        // parent's list and count.
        for (Transform* child : transform_->children_) child->parent_ = nullptr;
        transform_->DetachFromParent();
    }
}

bool SceneObject::IsTemplate() const { return !scene_->IsLive(); }

Component& SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Object> made = type.create ? type.create() : nullptr;
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) {
        Log::Error("'" + type.name + "' cannot be added to '" + header_.name + "': it is not a component that can be made");
        throw std::invalid_argument("not a component type: " + type.name);
    }
    // Ownership passes on only after the cast has succeeded; on the error path above, made still
    // owns the object and frees it during the throw.
    made.release();
    Attach(std::unique_ptr<Component>(component), type);
    return *component;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& added = *component;
    added.owner_ = this;
    added.transform_ = transform_;
    added.type_ = &type;
    components_.push_back(std::move(component));
    if (!scene_->IsLive()) return;
    if (Behaviour* behaviour = added.AsBehaviour()) scene_->world().Register(*behaviour);
    if (scene_->IsBuilding() || !activeInHierarchy_ || destroyed_) return;
    // Set before the hook, so that an activation change made inside OnCreate does not create the
    // component a second time.
    added.created_ = true;
    GuardedCall(&added, [&added] { added.OnCreate(); });
    if (Behaviour* behaviour = added.AsBehaviour()) behaviour->RefreshActiveAndEnabled();
}

void SceneObject::SetActive(bool value) {
    if (header_.active == value) return;
    const bool wasActive = activeInHierarchy_;
    header_.active = value;
    OnHierarchyActiveChanged(wasActive);
}

ENGINE_DESCRIBE(SceneObject, self, fields) { self.header_.Describe(fields); }

void SceneObject::layer(int value) {
    if (header_.layer.value == value) return;
    header_.layer.value = value;
    NotifyLayerChanged();
}

void SceneObject::NotifyLayerChanged() {
    // By index: a hook may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void SceneObject::OnHeaderWritten() {
    NotifyLayerChanged();
    // Writing the header leaves activeInHierarchy_ untouched, so it still holds the state from
    // before the write.
    OnHierarchyActiveChanged(activeInHierarchy_);
}

void SceneObject::PropagateActive() {
    const Transform* parent = transform_->parent();
    // The parent's result must be final before the children read it, hence top down: under an
    // inactive parent, a child whose own flag is true still ends up inactive.
    activeInHierarchy_ = header_.active && (!parent || parent->sceneObject().activeInHierarchy_);
    for (Transform* child : transform_->children_) child->sceneObject().PropagateActive();
}

void SceneObject::OnHierarchyActiveChanged(bool wasActiveInHierarchy) {
    // Flags first for the whole subtree, then the calls, so that hooks see a consistent hierarchy.
    // The lists come from the scene and are reused, so pooling objects in and out allocates nothing.
    Scene::ActivationScratch& scratch = scene_->TakeActivationScratch();
    auto& changed = scratch.changed;
    auto& before = scratch.wasActive;
    auto& stack = scratch.stack;
    stack.push_back(this);
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        changed.push_back(object->Handle());
        before.push_back(object == this ? wasActiveInHierarchy : object->activeInHierarchy_);
        const auto& children = object->transform_->children_;
        // Pushed in reverse so that the first child is popped first, which gives parents before
        // children and siblings in order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
    PropagateActive();
    if (scene_->IsLive() && !scene_->IsBuilding()) {
        for (std::size_t i = 0; i < changed.size(); ++i) {
            auto* object = static_cast<SceneObject*>(HandleTable::Resolve(changed[i]));
            // Compares with the state now, not with the one planned: if an earlier hook has
            // already switched the object back, there is nothing left to do. The handle resolves
            // to null for an object that has gone.
            if (!object || object->activeInHierarchy_ == before[i]) continue;
            if (object->activeInHierarchy_) {
                object->Activate();
            } else {
                object->Deactivate();
            }
        }
    }
    scene_->ReturnActivationScratch();
}

void SceneObject::Activate() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Checked again for each component, since the hook of the one before may have deactivated
        // or destroyed the object.
        if (!activeInHierarchy_ || destroyed_) return;
        Component& component = *components_[i];
        if (component.destroyed_) continue;
        // A component's first activation may fill its lists (listeners, parts): allowed, counted apart
        // (inside an object brought into play on purpose, as part of that object).
        std::optional<AllocationCounter::Allow> firstLife;
        if (!component.created_) {
            AllocationCounter::NoteFirstLife();
            if (AllocationCounter::Current() != AllocationCounter::Allowance::NewObject) {
                firstLife.emplace(AllocationCounter::Allowance::FirstLife);
            }
            component.created_ = true;
            GuardedCall(&component, [&component] { component.OnCreate(); });
        }
        if (i < components_.size()) {
            if (Behaviour* behaviour = components_[i]->AsBehaviour()) behaviour->RefreshActiveAndEnabled();
        }
    }
}

void SceneObject::Deactivate() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (Behaviour* behaviour = components_[i]->AsBehaviour()) behaviour->RefreshActiveAndEnabled();
    }
}

}  // namespace engine
