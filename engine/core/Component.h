#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class ConstFields;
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
    // Cached at attach: the per-frame code of every behaviour goes through it, and its object is
    // then one less place in memory to visit.
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    World& world() const;

    template <class T>
    T* GetComponent() const;

    // The editor-set fields: cloning, loading, dumps and checks all go through this one description,
    // visited to write (Fields) or to read (ConstFields). Types declare it with ENGINE_FIELDS.
    virtual void Describe(Fields&) {}
    virtual void Describe(ConstFields&) const {}
    // The component's header, described apart from its fields (a behaviour's enabled flag), the
    // header a new component of its kind has, and the call after a write visit of the header.
    virtual void DescribeHeader(Fields&) {}
    virtual void DescribeHeader(ConstFields&) const {}
    virtual void DescribeHeaderDefaults(ConstFields&) const {}
    virtual void OnHeaderWritten() {}
    // Runs after a write visit changed described fields in place (loading, an override, a copy, an
    // editor): a type that derives state from its fields brings that state up to date here.
    virtual void OnFieldsWritten() {}
    // Runs before the described fields are read for a copy or a dump: a type whose fields mirror
    // live state (a UI element's position, held by its transform once placed) brings them up to
    // date here. It changes nothing a caller can observe.
    virtual void OnBeforeFieldsRead() const {}
    // Runs after the object's layer changed (by code or by a write of its header).
    virtual void OnLayerChanged() {}

    const TypeInfo& GetType() const { return *type_; }
    // This component as a behaviour, or none: activation asks this of every component of every
    // object it passes, so it is a flag set at construction rather than a cast.
    Behaviour* AsBehaviour();
    bool IsCreated() const { return created_; }
    // Marked by Destroy; removed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;
    explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    SceneObject* owner_ = nullptr;  // the owning object; set once on attach
    Transform* transform_ = nullptr;  // the owning object's transform, which lives as long as it
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool destroyed_ = false;
    const bool isBehaviour_ = false;
};

}  // namespace engine
