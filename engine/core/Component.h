#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Fields;
class SceneObject;
class Transform;
class TypeInfo;
class World;

// Something attached to one scene object. Components are owned by their object and live exactly as
// long as it, unless destroyed on their own.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    World& world() const;

    template <class T>
    T* GetComponent() const;

    // The editor-set fields: cloning, loading and dumps all go through this one description.
    virtual void Describe(Fields&) {}

    const TypeInfo& GetType() const { return *type_; }
    bool IsCreated() const { return created_; }
    // Marked by Destroy; removed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    SceneObject* owner_ = nullptr;  // the owning object; set once on attach
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
