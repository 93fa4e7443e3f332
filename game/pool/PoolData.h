#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::Pool {

// One pool for PoolCreateController to build, as designers author it.
struct PoolData {
    std::string itemType;
    // PoolTypes::SceneObjectPool or PoolTypes::ComponentPool.
    std::string poolType;
    // For a component pool, one of PoolClasses.
    std::string Ttype;
    engine::Ref<engine::SceneObject> templateObject;
    // Where idle objects wait; may be none.
    engine::Ref<engine::SceneObject> parent;
    std::int32_t initialObjectCount = 0;

    ENGINE_INLINE_FIELDS(self, fields) {
        fields("itemType", self.itemType)("poolType", self.poolType)("Ttype", self.Ttype)(
            "templateObject", self.templateObject)("parent", self.parent)("initialObjectCount",
                                                                          self.initialObjectCount);
    }
};

}  // namespace game::Pool
