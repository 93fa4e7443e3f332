#include "AssetTestTypes.h"

#include "engine/core/TypeOf.h"

namespace asset_test {

void AssetProbe::Describe(engine::Fields& fields) {
    fields("flag", flag)("count", count)("small", small)("speed", speed)("label", label)("size", size)("offset", offset)(
        "weights", weights)("turn", turn)("tint", tint)("mask", mask)("unit", unit)("object", object)("target", target)(
        "place", place)("table", table)("prefab", prefab)("prefabTarget", prefabTarget)("numbers", numbers)(
        "targets", targets)("prices", prices)("byName", byName)("byUnit", byUnit)("byTable", byTable)(
        "byObject", byObject)("byNumber", byNumber)("price", price)("onHit", onHit);
}

ENGINE_REGISTER_TYPE(AssetTable);
ENGINE_REGISTER_TYPE(AssetTarget);
ENGINE_REGISTER_TYPE(AssetPlain);
ENGINE_REGISTER_TYPE(AssetProbe);
ENGINE_REGISTER_TYPE(AssetMergeData);
ENGINE_REGISTER_TYPE(AssetVehicle);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<AssetTarget>("Hit", &AssetTarget::Hit);
    engine::RegisterMethod<AssetTarget>("Add", &AssetTarget::Add);
    engine::RegisterMethod<AssetTarget>("Say", &AssetTarget::Say);
    engine::RegisterMethod<AssetTarget>("Take", &AssetTarget::Take);
    return true;
}();
}  // namespace

}  // namespace asset_test
