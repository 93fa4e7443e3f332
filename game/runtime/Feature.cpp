/*
 * Turns the locker's changes between held and free into the Enabled flag and the two callbacks.
 * Toggle only adds or withdraws a reason; the flag follows when the locker's event reaches
 * OnLockStatusChanged.
 */
#include "game/runtime/Feature.h"

namespace game {

Feature::Feature(Callback onEnabled, Callback onDisabled, std::string name)
    : Name(std::move(name)), OnEnabled(std::move(onEnabled)), OnDisabled(std::move(onDisabled)) {
    _locker.LockStatusChanged.Add(*this, &Feature::OnLockStatusChanged);
    Enabled = true;
    // Construction raises no locker event, so the first on-callback is called directly.
    if (OnEnabled) OnEnabled();
}

Feature::~Feature() { _locker.LockStatusChanged.Remove(*this, &Feature::OnLockStatusChanged); }

void Feature::Toggle(bool enable, std::string_view reason) { _locker.Lock(!enable, reason); }

void Feature::OnLockStatusChanged(bool locked) { InternalToggle(!locked); }

void Feature::InternalToggle(bool enable) {
    Enabled = enable;
    if (enable) {
        if (OnEnabled) OnEnabled();
    } else if (OnDisabled) {
        OnDisabled();
    }
}

}  // namespace game
