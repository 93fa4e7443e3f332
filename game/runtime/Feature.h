#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/runtime/Locker.h"

namespace game {

// A switch that is on unless some reason turns it off; each transition calls its callback once.
class Feature {
public:
    using Callback = std::function<void()>;

    explicit Feature(Callback onEnabled = {}, Callback onDisabled = {}, std::string name = {});
    ~Feature();
    Feature(const Feature&) = delete;
    Feature& operator=(const Feature&) = delete;

    // false turns the feature off for `reason`; true withdraws `reason`.
    void Toggle(bool enable, std::string_view reason);

    bool Enabled = true;
    std::string Name;
    Callback OnEnabled;
    Callback OnDisabled;

private:
    void OnLockStatusChanged(bool locked);
    void InternalToggle(bool enable);

    Locker _locker;
};

}  // namespace game
