#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

// Owns a set of scene objects. The live scene runs their lifecycle; a template scene holds prefabs,
// which get no lifecycle calls, are never updated and are not found by lookups.
class Scene {
public:
    Scene(World& world, bool live);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    bool IsLive() const { return live_; }
    World& world() const { return *world_; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deep copy of an object tree into this scene. References inside the copied tree are re-pointed
    // at the copies; references outside it stay. Active copies get OnCreate and OnEnable during the
    // call, in hierarchy order.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    template <class T>
        requires std::is_base_of_v<Component, T>
    T& Instantiate(const T& original, Transform* parent = nullptr) {
        SceneObject& copy = Instantiate(original.sceneObject(), parent);
        return static_cast<T&>(CounterpartIn(copy, original));
    }
    template <class T>
        requires std::is_base_of_v<Component, T>
    T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
        SceneObject& copy = Instantiate(original.sceneObject(), position, rotation, parent);
        return static_cast<T&>(CounterpartIn(copy, original));
    }

    // Marks the object (with its children) or the component; it is removed at the end of the frame,
    // or at the end of the first frame that reaches the delay.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);
    // Runs the teardown of everything marked and removes it. Called at the end of each frame.
    void RemoveDestroyed();

    template <class T>
    T* FindFirst() const {
        for (const auto& object : objects_) {
            if (!object->activeInHierarchy()) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (const auto& object : objects_) {
            if (object->activeInHierarchy()) object->GetComponents(out);
        }
    }
    SceneObject* FindObject(std::string_view name) const;

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> Roots() const;

    // True while a tree is being built, so that components added meanwhile wait for the tree.
    bool IsBuilding() const { return building_ > 0; }

    // Reusable lists for activation changes; hooks may change activation again, so one per depth.
    struct ActivationScratch {
        std::vector<ObjectHandle> changed;
        std::vector<bool> wasActive;
        std::vector<SceneObject*> stack;
    };
    ActivationScratch& TakeActivationScratch();
    void ReturnActivationScratch();

private:
    friend class SceneObject;

    struct DelayedDestroy {
        ObjectHandle target;
        double dueTime;
    };

    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };

    SceneObject& InstantiateTree(const SceneObject& original, Transform* parent, const Placement* placement);
    Component& CounterpartIn(SceneObject& copy, const Component& original) const;
    void MarkDestroyed(SceneObject& object);
    void MarkDestroyed(Component& component);
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    void PromoteDueDelayedDestroys();

    World* world_;
    bool live_;
    int building_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<ObjectHandle> pendingObjects_;
    std::vector<ObjectHandle> pendingComponents_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<ObjectHandle> dueScratch_;
    std::vector<ObjectHandle> removedObjects_;
    std::vector<ObjectHandle> removedComponents_;
    std::vector<ObjectHandle> batchObjects_;
    std::vector<ObjectHandle> batchComponents_;
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    std::size_t activationDepth_ = 0;
};

}  // namespace engine
