#pragma once

#include <string_view>

#include "game/runtime/ComponentBase.h"

namespace game {

// A ComponentBase with a second state of its own that is active while at least one key holds it;
// the subclass decides what the state does.
class LockBasedComponent : public ComponentBase {
public:
    // `active` true holds the state for `key`, false releases that key.
    void SetState(bool active, std::string_view key = "default");

    void OnDestroy() override;
    ENGINE_FIELDS;

protected:
    virtual bool DefaultState() const { return _defaultState; }
    // Nothing consults it.
    virtual bool DefaultStateValidator() const { return true; }
    virtual void SetStateInternal(bool enabled) = 0;

    void Initialize() override;

    bool _defaultState = false;
    Locker _locker;

private:
    void OnStateLockStatusChanged(bool enabled);
};

}  // namespace game
