#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"

namespace game {

// A set of reasons that hold a lock. The event fires only when the set goes from empty to held and
// from held back to empty, so each party can lock and unlock on its own without counting others.
class Locker {
public:
    // (locked)
    engine::Event<bool> LockStatusChanged;

    // true adds `id` as a reason, false withdraws it; a reason is held at most once.
    void Lock(bool value, std::string_view id);
    // Drops every reason and reports the lock open, even when it already was.
    void Clear();
    bool IsLocked() const { return !_prohibitors.empty(); }
    const std::vector<std::string>& Prohibitors() const { return _prohibitors; }

    ENGINE_FIELDS;

private:
    std::vector<std::string> _prohibitors;
};

}  // namespace game
