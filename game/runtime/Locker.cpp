/*
 * Keeps the reasons in a vector searched from the front, and changes it before raising the event,
 * so a listener that calls IsLocked() sees the new state.
 */
#include "game/runtime/Locker.h"

#include <algorithm>


namespace game {


void Locker::Lock(bool value, std::string_view id) {
    const auto found = std::find(_prohibitors.begin(), _prohibitors.end(), id);
    if (value) {
        if (found != _prohibitors.end()) return;
        _prohibitors.emplace_back(id);
        // One entry right after an insert means the set was empty before.
        if (_prohibitors.size() == 1) LockStatusChanged.Raise(true);
        return;
    }
    if (found == _prohibitors.end()) return;
    _prohibitors.erase(found);
    if (_prohibitors.empty()) LockStatusChanged.Raise(false);
}

void Locker::Clear() {
    _prohibitors.clear();
    LockStatusChanged.Raise(false);
}

ENGINE_DESCRIBE(Locker, self, fields) { fields("_prohibitors", self._prohibitors); }

}  // namespace game
