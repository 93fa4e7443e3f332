/*
 * Lends clones of a template out and takes them back, with lists_ tracking which are idle and
 * which are out. GetObject first drops destroyed idle entries, makes a clone only if none is left,
 * then hands out the first idle one; ReturnObjectToPool reverses that. MakeClone is the one place
 * that creates objects, for both the constructor and GetObject.
 */
#include "game/pool/SceneObjectPool.h"

#include "engine/core/AllocationCounter.h"
#include "engine/core/Instantiate.h"
#include "engine/log/Log.h"
#include "game/pool/SceneObjectPooling.h"

namespace game::Pool {

SceneObjectPool::SceneObjectPool(const engine::SceneObject& obje, engine::SceneObject* poolParent,
                                 int initialObjectCount)
    : _obje(obje), _poolParent(poolParent), templateName_(obje.name()), lists_(initialObjectCount) {
    for (int i = 0; i < initialObjectCount; ++i) {
        // A missing template would fail on every pass, so the first failure ends the loop with a
        // single error logged.
        if (!MakeClone()) break;
    }
}

void SceneObjectPool::SetObjectCount(int objectCount) {
    if (!lists_.SetActiveRoom(objectCount)) {
        engine::Log::Error("The pool of '" + templateName_ + "' cannot reserve room below the number of its objects out");
    }
}

engine::SceneObject* SceneObjectPool::GetObject(engine::SceneObject* parent) {
    DropGoneIdleObjects();
    if (!lists_.HasIdle() && !MakeClone()) return nullptr;
    engine::SceneObject& object = *lists_.HandOutFirstIdle();
    SceneObjectPooling::HandOut(object, parent);
    return &object;
}

void SceneObjectPool::ReturnObjectToPool(engine::SceneObject& obj) {
    // The removal doubles as the check: an object given back twice is no longer in the active
    // list, so it is not listed as idle a second time.
    if (!lists_.RemoveActive(engine::Ref<engine::SceneObject>(obj))) return;
    SceneObjectPooling::TakeBack(obj, _poolParent.Get());
    lists_.AddIdle(obj);
}

bool SceneObjectPool::MakeClone() {
    const engine::SceneObject* original = _obje.Get();
    if (SceneObjectPooling::IsGone(original)) {
        SceneObjectPooling::ReportMissingTemplate();
        return false;
    }
    // A pool that grows brings a new object into play: allowed, counted apart.
    const engine::AllocationCounter::Allow newObject(engine::AllocationCounter::Allowance::NewObject);
    engine::SceneObject& clone = engine::Instantiate(*original);
    SceneObjectPooling::Park(clone, original->name(), _poolParent.Get(), false);
    lists_.AddNew(clone);
    ++made_;
    return true;
}

PoolLedger SceneObjectPool::Ledger() const {
    PoolLedger ledger{made_, lists_.Idle().size(), lists_.Active().size(), 0};
    // Destroyed objects still count in the list sizes but not in held: with 2 idle and 3 out, one
    // of those destroyed, held comes to 4.
    for (const auto* list : {&lists_.Idle(), &lists_.Active()}) {
        for (const engine::Ref<engine::SceneObject>& object : *list) {
            ledger.held += SceneObjectPooling::IsGone(object.Get()) ? 0 : 1;
        }
    }
    return ledger;
}

void SceneObjectPool::DropGoneIdleObjects() {
    // Only the front is cleared. A destroyed entry behind a live one stays until it reaches the
    // front, which is enough because objects are handed out from there.
    while (lists_.HasIdle() && SceneObjectPooling::IsGone(lists_.FirstIdle().Get())) {
        SceneObjectPooling::ReportGone(templateName_);
        lists_.DropFirstIdle();
    }
}

}  // namespace game::Pool
