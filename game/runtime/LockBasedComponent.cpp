#include "game/runtime/LockBasedComponent.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(LockBasedComponent);

void LockBasedComponent::Initialize() {
    ComponentBase::Initialize();
    _locker.LockStatusChanged.Add(*this, &LockBasedComponent::OnStateLockStatusChanged);
}

void LockBasedComponent::OnDestroy() {
    ComponentBase::OnDestroy();
    _locker.LockStatusChanged.Remove(*this, &LockBasedComponent::OnStateLockStatusChanged);
}

void LockBasedComponent::SetState(bool active, std::string_view key) {
    if (!IsInitialized) Initialize();
    // With a false default the first hold is applied here and again by the locker, as designed.
    if (active && !_locker.IsLocked() && !DefaultState()) SetStateInternal(true);
    _locker.Lock(active, key);
}

void LockBasedComponent::OnStateLockStatusChanged(bool enabled) { SetStateInternal(enabled); }

ENGINE_DESCRIBE(LockBasedComponent, self, fields) {
    self.ComponentBase::Describe(fields);
    fields("_defaultState", self._defaultState);
}

}  // namespace game
