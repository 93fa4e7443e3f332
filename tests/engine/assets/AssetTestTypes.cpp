/*
 * Makes the test types known to the engine by name: AssetProbe's field list, the types themselves
 * and the AssetTarget methods that bound listeners in data can call.
 */
#include "AssetTestTypes.h"

#include "engine/core/TypeOf.h"

namespace asset_test {

// The body of the field list that ENGINE_FIELDS declares in AssetProbe; the other types write
// theirs inline. A field missing from this chain is not described to the engine, whatever the
// class declares.
ENGINE_DESCRIBE(AssetProbe, self, fields) {
    fields("flag", self.flag)("count", self.count)("small", self.small)("speed", self.speed)("label", self.label)(
        "size", self.size)("offset", self.offset)("weights", self.weights)("turn", self.turn)("tint", self.tint)(
        "mask", self.mask)("unit", self.unit)("object", self.object)("target", self.target)("place", self.place)(
        "table", self.table)("prefab", self.prefab)("prefabTarget", self.prefabTarget)("numbers", self.numbers)(
        "targets", self.targets)("prices", self.prices)("byName", self.byName)("byUnit", self.byUnit)(
        "byTable", self.byTable)("byObject", self.byObject)("byNumber", self.byNumber)("price", self.price)("onHit",
                                                                                                            self.onHit);
}

ENGINE_REGISTER_TYPE(AssetTable);
ENGINE_REGISTER_TYPE(AssetTarget);
ENGINE_REGISTER_TYPE(AssetPlain);
ENGINE_REGISTER_TYPE(AssetProbe);
ENGINE_REGISTER_TYPE(AssetMergeData);
ENGINE_REGISTER_TYPE(AssetVehicle);

namespace {
// The lambda runs while this file's statics are initialised, and the constant exists only to
// trigger it.
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<AssetTarget>("Hit", &AssetTarget::Hit);
    engine::RegisterMethod<AssetTarget>("Add", &AssetTarget::Add);
    engine::RegisterMethod<AssetTarget>("Say", &AssetTarget::Say);
    engine::RegisterMethod<AssetTarget>("Take", &AssetTarget::Take);
    return true;
}();
}  // namespace

}  // namespace asset_test
