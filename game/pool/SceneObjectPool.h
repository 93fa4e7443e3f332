#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/pool/PoolLedger.h"
#include "game/pool/PoolQueue.h"

namespace game::Pool {

// Clones of one scene-object template, lent out first-in-first-out. The pool grows by one clone
// whenever it is asked while none is idle, and never destroys or sheds a clone.
class SceneObjectPool {
public:
    // Makes `initialObjectCount` clones up front, parked under `poolParent` (none: the scene root)
    // and left as active as the template.
    SceneObjectPool(const engine::SceneObject& obje, engine::SceneObject* poolParent, int initialObjectCount);
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    // Reserves room for `objectCount` objects out; makes none.
    void SetObjectCount(int objectCount);
    // Parents the longest-idle clone to `parent` (none: the scene root) keeping its world placement
    // and activates it. None only when the template is gone and no clone is idle.
    engine::SceneObject* GetObject(engine::SceneObject* parent = nullptr);
    // Deactivates an object out and parks it again; an object that is not out is left alone.
    void ReturnObjectToPool(engine::SceneObject& obj);

    const std::vector<engine::Ref<engine::SceneObject>>& ActiveObjects() const { return lists_.Active(); }
    const std::vector<engine::Ref<engine::SceneObject>>& DeactiveObjects() const { return lists_.Idle(); }
    engine::SceneObject* Template() const { return _obje.Get(); }
    engine::SceneObject* PoolParent() const { return _poolParent.Get(); }
    PoolLedger Ledger() const;

private:
    bool MakeClone();
    void DropGoneIdleObjects();

    engine::Ref<engine::SceneObject> _obje;
    engine::Ref<engine::SceneObject> _poolParent;
    std::string templateName_;
    PoolQueue<engine::Ref<engine::SceneObject>> lists_;
    std::size_t made_ = 0;
};

}  // namespace game::Pool
