#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/pool/PoolLedger.h"
#include "game/pool/PoolQueue.h"
#include "game/pool/SceneObjectPooling.h"

namespace game::Pool {

template <class TType = void>
class ComponentPool;

// The untyped base, so that the registry keeps component pools of every type in one map.
template <>
class ComponentPool<void> {
public:
    ComponentPool() = default;
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
    virtual ~ComponentPool() = default;

    virtual PoolLedger Ledger() const = 0;
};

// Clones of one template, lent out through their TType component. Works as SceneObjectPool on the
// component's scene object, except that every clone is deactivated as soon as it is made, so idle
// clones are always inactive.
template <class TType>
class ComponentPool final : public ComponentPool<void> {
    static_assert(std::is_base_of_v<engine::Component, TType>, "component pools hold components");

public:
    ComponentPool(const TType& obje, engine::SceneObject* poolParent, int initialObjectCount)
        : _obje(obje), _poolParent(poolParent), templateName_(obje.sceneObject().name()), lists_(initialObjectCount) {
        for (int i = 0; i < initialObjectCount; ++i) {
            if (!MakeClone()) break;
        }
    }

    // Reserves room for `objectCount` objects out; makes none.
    void SetComponentObjectCount(int objectCount) {
        if (!lists_.SetActiveRoom(objectCount)) {
            engine::Log::Error("The pool of '" + templateName_ +
                               "' cannot reserve room below the number of its objects out");
        }
    }

    // Parents the longest-idle clone to `parent` (none: the scene root) keeping its world placement,
    // activates it and answers its component. None only when the template is gone and none is idle.
    TType* GetComponentObject(engine::SceneObject* parent = nullptr) {
        DropGoneIdleObjects();
        if (!lists_.HasIdle() && !MakeClone()) return nullptr;
        TType& component = *lists_.HandOutFirstIdle();
        SceneObjectPooling::HandOut(component.sceneObject(), parent);
        return &component;
    }

    // Deactivates a component's object that is out and parks it again; one not out is left alone.
    void ReturnComponentObjectToPool(TType& obj) {
        if (!lists_.RemoveActive(engine::Ref<TType>(obj))) return;
        SceneObjectPooling::TakeBack(obj.sceneObject(), _poolParent.Get());
        lists_.AddIdle(obj);
    }

    const std::vector<engine::Ref<TType>>& ActiveObjects() const { return lists_.Active(); }
    const std::vector<engine::Ref<TType>>& DeactiveObjects() const { return lists_.Idle(); }
    TType* Template() const { return _obje.Get(); }
    engine::SceneObject* PoolParent() const { return _poolParent.Get(); }

    PoolLedger Ledger() const override {
        PoolLedger ledger{made_, lists_.Idle().size(), lists_.Active().size(), 0};
        for (const auto* list : {&lists_.Idle(), &lists_.Active()}) {
            for (const engine::Ref<TType>& object : *list) ledger.held += IsGone(object.Get()) ? 0 : 1;
        }
        return ledger;
    }

private:
    static bool IsGone(const TType* component) {
        return !component || component->IsDestroyed() || SceneObjectPooling::IsGone(&component->sceneObject());
    }

    bool MakeClone() {
        const TType* original = _obje.Get();
        if (IsGone(original)) {
            SceneObjectPooling::ReportMissingTemplate();
            return false;
        }
        // A pool that grows brings a new object into play: allowed, counted apart.
        const engine::AllocationCounter::Allow newObject(engine::AllocationCounter::Allowance::NewObject);
        TType& clone = engine::Instantiate(*original);
        SceneObjectPooling::Park(clone.sceneObject(), original->sceneObject().name(), _poolParent.Get(), true);
        lists_.AddNew(clone);
        ++made_;
        return true;
    }

    void DropGoneIdleObjects() {
        while (lists_.HasIdle() && IsGone(lists_.FirstIdle().Get())) {
            SceneObjectPooling::ReportGone(templateName_);
            lists_.DropFirstIdle();
        }
    }

    engine::Ref<TType> _obje;
    engine::Ref<engine::SceneObject> _poolParent;
    std::string templateName_;
    PoolQueue<engine::Ref<TType>> lists_;
    std::size_t made_ = 0;
};

}  // namespace game::Pool
