/*
 * Lets calls made by method name reach the item's two events, by registering Enabled and Disabled
 * and having each raise its own.
 */
#include "game/pool/PoolItem.h"

#include "engine/core/TypeOf.h"

namespace game::Pool {

ENGINE_REGISTER_TYPE(PoolItem);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<PoolItem>("Enabled", &PoolItem::Enabled);
    engine::RegisterMethod<PoolItem>("Disabled", &PoolItem::Disabled);
    return true;
}();
}  // namespace

void PoolItem::Enabled() {
    // With no listeners the call does nothing; Disabled follows the same rule.
    if (ItemEnabled.HasListeners()) ItemEnabled.Raise();
}

void PoolItem::Disabled() {
    if (ItemDisabled.HasListeners()) ItemDisabled.Raise();
}

ENGINE_DESCRIBE(PoolItem, self, fields) { fields("itemType", self.itemType); }

}  // namespace game::Pool
