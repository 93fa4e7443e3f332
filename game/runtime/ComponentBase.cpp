/*
 * Turns SetEnable requests into reasons held by _enableLocker, whose status event leads through
 * OnEnableLockStatusChanged to InternalEnable, which sets the enabled flag. OnEnable and OnDisable
 * then pass the change on through EnableStateChanged.
 */
#include "game/runtime/ComponentBase.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(ComponentBase);

void ComponentBase::OnCreate() {
    if (!IsInitialized) Initialize();
}

void ComponentBase::Initialize() {
    _enableLocker.LockStatusChanged.Add(*this, &ComponentBase::OnEnableLockStatusChanged);
    instanceId_ = GetInstanceID();
    IsInitialized = true;
}

void ComponentBase::OnDestroy() { _enableLocker.LockStatusChanged.Remove(*this, &ComponentBase::OnEnableLockStatusChanged); }

void ComponentBase::OnEnable() { EnableStateChanged.Raise(*this, true); }

void ComponentBase::OnDisable() { EnableStateChanged.Raise(*this, false); }

void ComponentBase::SetEnable(bool value, std::string_view key) {
    // SetEnable may be called before OnCreate, and the locker's listener must be in place before a
    // reason is added, or the flag would not follow. IsInitialized keeps the listener from being
    // added twice.
    if (!IsInitialized) Initialize();
    if (value && !_enableLocker.IsLocked()) {
        OnEnableLockStatusChanged(false);
        return;
    }
    _enableLocker.Lock(!value, key);
}

void ComponentBase::OnEnableLockStatusChanged(bool locked) { InternalEnable(!locked); }

void ComponentBase::InternalEnable(bool enable) { enabled(enable); }

ENGINE_DESCRIBE(ComponentBase, self, fields) {
    fields("IsSRTarget", self.IsSRTarget)("_enableLocker", self._enableLocker);
}

}  // namespace game
