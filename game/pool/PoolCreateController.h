#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/pool/PoolData.h"
#include "game/pool/PoolManager.h"

namespace game::Pool {

// Builds the scene's pools from the authored list when it is created, in list order.
class PoolCreateController : public engine::Behaviour {
public:
    std::vector<PoolData> _pools;

    // How component pools of one class are made: that class's CreateObjectPool<T> call. Each class
    // named in PoolClasses registers its own from its source file (RegisterPoolClass), so that the
    // pools do not depend on the board or the enemies.
    using ComponentPoolBuilder = void (*)(PoolManager& manager, const PoolData& data);

    template <class T>
    static ComponentPoolBuilder BuilderFor() {
        return [](PoolManager& manager, const PoolData& data) {
            manager.CreateObjectPool<T>(data.itemType, *data.templateObject, data.initialObjectCount, data.parent.Get());
        };
    }
    template <class T>
    static bool RegisterPoolClass(std::string_view className) {
        SetPoolClass(className, BuilderFor<T>());
        return true;
    }
    // Sets the builder of a class named in PoolClasses and answers the one it replaces (tests put
    // it back). Any other name is refused with an error.
    static ComponentPoolBuilder SetPoolClass(std::string_view className, ComponentPoolBuilder builder);
    static ComponentPoolBuilder PoolClassBuilder(std::string_view className);

    // "_pools[i].initialObjectCount", the field a refused count is reported at.
    static std::string InitialCountField(std::size_t index);

    void OnCreate() override;
    ENGINE_FIELDS;

private:
    void BuildPool(PoolManager& manager, std::size_t index) const;
};

}  // namespace game::Pool
