/*
 * Turns the authored pool list into pools held by PoolManager. Component classes first register a
 * builder under their name in a table shared by all controllers; OnCreate then walks the list, and
 * BuildPool checks each entry and either creates a scene object pool directly or calls the builder
 * of the entry's class. Registration therefore has to come before OnCreate, and so does the
 * PoolManager instance. A rejected entry is skipped and the rest are still built.
 */
#include "game/pool/PoolCreateController.h"

#include <array>
#include <optional>
#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolLimits.h"
#include "game/pool/PoolTypes.h"

namespace game::Pool {

ENGINE_REGISTER_TYPE(PoolCreateController);

namespace {

// Filled from the classes' own static initialisers, hence a function-local table.
std::array<PoolCreateController::ComponentPoolBuilder, PoolClasses::All.size()>& Builders() {
    // Slots start as null, which is how BuildPool recognises a class that has not registered.
    static std::array<PoolCreateController::ComponentPoolBuilder, PoolClasses::All.size()> builders{};
    return builders;
}

// The position in PoolClasses::All is also the slot in the builder table: "Entity" gives 1, since
// "EnemyCombatBehaviour" comes first.
std::optional<std::size_t> ClassIndex(std::string_view className) {
    for (std::size_t i = 0; i < PoolClasses::All.size(); ++i) {
        if (PoolClasses::All[i] == className) return i;
    }
    return std::nullopt;
}

}  // namespace

PoolCreateController::ComponentPoolBuilder PoolCreateController::SetPoolClass(std::string_view className,
                                                                              ComponentPoolBuilder builder) {
    const std::optional<std::size_t> index = ClassIndex(className);
    if (!index) {
        engine::Log::Error("'" + std::string(className) + "' is not a class that pools can be built for");
        return nullptr;
    }
    // Read before it is overwritten, so the caller can restore it. Null is returned both for a
    // slot that was empty and for a refused name.
    ComponentPoolBuilder previous = Builders()[*index];
    Builders()[*index] = builder;
    return previous;
}

PoolCreateController::ComponentPoolBuilder PoolCreateController::PoolClassBuilder(std::string_view className) {
    const std::optional<std::size_t> index = ClassIndex(className);
    return index ? Builders()[*index] : nullptr;
}

void PoolCreateController::OnCreate() {
    PoolManager* manager = PoolManager::Instance();
    if (!manager) {
        engine::Log::Error("The scene's pools cannot be built: there is no PoolManager", this);
        return;
    }
    for (std::size_t i = 0; i < _pools.size(); ++i) BuildPool(*manager, i);
}

std::string PoolCreateController::InitialCountField(std::size_t index) {
    return "_pools[" + std::to_string(index) + "].initialObjectCount";
}

void PoolCreateController::BuildPool(PoolManager& manager, std::size_t index) const {
    // A copy, so that zeroing a refused count below leaves the authored list as it was.
    PoolData data = _pools[index];
    const bool sceneObjectPool = data.poolType == PoolTypes::SceneObjectPool;
    if (!sceneObjectPool && data.poolType != PoolTypes::ComponentPool) return;
    ComponentPoolBuilder builder = nullptr;
    if (!sceneObjectPool) {
        if (!ClassIndex(data.Ttype)) return;
        builder = PoolClassBuilder(data.Ttype);
        // Only a name listed in PoolClasses gets this far; an unlisted one has already returned
        // without a message.
        if (!builder) {
            engine::Log::Error("The pool '" + data.itemType + "' cannot be built: " + data.Ttype +
                                   " has not registered how it is pooled",
                               this);
            return;
        }
    }
    // Checked before any builder runs, because the builders from BuilderFor dereference the
    // template.
    if (!data.templateObject) {
        engine::Log::Error("The pool '" + data.itemType + "' cannot be built: its template is missing", this);
        return;
    }
    // Refused with the words validation uses, so that the log and `validate` say the same.
    if (const std::optional<std::string> refusal =
            PoolLimits::RefuseInitialCount(data.initialObjectCount, manager.InitialObjectsMade())) {
        engine::Log::Error("PoolCreateController." + InitialCountField(index) + ": " + *refusal, this);
        // A refused count does not drop the pool: it is built empty, and a component pool then
        // makes its clones one at a time as they are asked for.
        data.initialObjectCount = 0;
    }
    if (sceneObjectPool) {
        // An empty item type in the data means the template's own name, as in code.
        const PoolManager::ItemType itemType =
            data.itemType.empty() ? PoolManager::ItemType{} : PoolManager::ItemType{data.itemType};
        manager.CreateSceneObjectPool(*data.templateObject, data.initialObjectCount, data.parent.Get(), itemType);
        return;
    }
    builder(manager, data);
}

ENGINE_DESCRIBE(PoolCreateController, self, fields) { fields("_pools", self._pools); }

}  // namespace game::Pool
