#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/runtime/Locker.h"

namespace game {

// A component whose enabled flag is held off by a set of reasons: any party may disable it for a
// reason of its own, and it comes back on only when the last reason is withdrawn. It announces its
// own enabling and disabling, whoever caused them.
class ComponentBase : public engine::Behaviour {
public:
    // (sender, enabled)
    engine::Event<ComponentBase&, bool> EnableStateChanged;
    // An editor marker; nothing reads it.
    bool IsSRTarget = false;

    std::int32_t InstanceId() const { return instanceId_; }

    // Enabling with no reason held enables at once (whatever disabled the component); otherwise
    // `value` false adds `key` as a reason and true withdraws it.
    virtual void SetEnable(bool value, std::string_view key = "default");

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

    const Locker& EnableLocker() const { return _enableLocker; }

protected:
    virtual void OnEnableLockStatusChanged(bool locked);
    virtual void Initialize();
    virtual void InternalEnable(bool enable);

    bool IsInitialized = false;
    Locker _enableLocker;

private:
    std::int32_t instanceId_ = 0;
};

}  // namespace game
