/*
 * Checks authored pool entries in two passes: each controller on its own, then each scene as a
 * whole, where entries of different controllers can collide or overspend together. Findings go to
 * the LoadReport and the pass carries on, so one run can show several faults of one entry. Where a
 * key occurs twice the first entry wins, in the order of the controllers and then of their lists,
 * which is how PoolManager treats a repeated request. The required pools come from a table that
 * other subsystems fill during static initialisation.
 */
#include "game/pool/PoolRules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "engine/core/TypeInfo.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"
#include "game/pool/PoolLimits.h"
#include "game/pool/PoolManager.h"
#include "game/pool/PoolTypes.h"
#include "game/runtime/ValidationTrees.h"

namespace game::Pool {

namespace {

// The table is a local static so that it is constructed on first use. A static initialiser in
// another source file may call RequireComponentPools before the statics of this file exist.
std::vector<PoolRules::RequiredPools>& RequiredTable() {
    static std::vector<PoolRules::RequiredPools> required;
    return required;
}

// Builds the path that a finding points at: index 2 and "itemType" give `_pools[2].itemType`.
std::string EntryField(std::size_t index, const char* field) {
    return "_pools[" + std::to_string(index) + "]." + field;
}

bool IsKind(std::string_view poolType) {
    return poolType == PoolTypes::SceneObjectPool || poolType == PoolTypes::ComponentPool;
}
bool IsPoolClass(std::string_view className) {
    return std::find(PoolClasses::All.begin(), PoolClasses::All.end(), className) != PoolClasses::All.end();
}
// Joins the class names for a message: three names read as "A, B or C", and a single one stands
// without a separator.
std::string PoolClassList() {
    std::string list;
    for (std::size_t i = 0; i < PoolClasses::All.size(); ++i) {
        list += i == 0 ? "" : (i + 1 == PoolClasses::All.size() ? " or " : ", ");
        list += PoolClasses::All[i];
    }
    return list;
}

// The key a pool is registered under in its kind's map: a scene-object pool without an item type
// goes by its template's name, as PoolManager does.
std::string RegistryKey(const PoolData& data) {
    // Must stay in step with the key PoolManager uses. If the two drift apart, the duplicate and
    // budget checks would compare keys that play never registers.
    if (data.itemType.empty() && data.poolType == PoolTypes::SceneObjectPool && data.templateObject) {
        return data.templateObject->name();
    }
    return data.itemType;
}

// Looks at the object's own components only; one that sits on a child does not count.
bool HasComponentOf(const engine::SceneObject& object, const engine::TypeInfo& type) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [&type](const auto& component) { return type.isInstance(*component); });
}

void CheckComponentPoolEntry(const PoolCreateController& controller, std::size_t index, const PoolData& data,
                             const engine::ValidationContext& context, engine::LoadReport& report) {
    // An unknown class ends the checks of this entry, since the builder and template checks below
    // depend on the class.
    if (!IsPoolClass(data.Ttype)) {
        context.Report(report, controller, EntryField(index, "Ttype"),
                       "'" + data.Ttype + "' is not a class that pools can hold (" + PoolClassList() +
                           "): the entry is skipped in play");
        return;
    }
    // A name may be on the list of pool classes and still have no builder, so the two are tested
    // separately and get different messages.
    if (!PoolCreateController::PoolClassBuilder(data.Ttype)) {
        context.Report(report, controller, EntryField(index, "Ttype"),
                       "this game has no " + data.Ttype + " to pool: the entry builds nothing in play");
        return;
    }
    if (data.itemType.empty()) {
        context.Report(report, controller, EntryField(index, "itemType"),
                       "is empty: a component pool is only found by its item type");
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Find(data.Ttype);
    const engine::SceneObject* templateObject = data.templateObject.Get();
    // Runs only when both the class and the template are found. An unset template is reported by
    // CheckEntries, so it is passed over here.
    if (type && templateObject && !HasComponentOf(*templateObject, *type)) {
        context.Report(report, controller, EntryField(index, "templateObject"),
                       "'" + templateObject->name() + "' has no " + data.Ttype + " on its root: a pool of " +
                           data.Ttype + " cannot be built from it");
    }
}

// The place of the entry that claimed a key first. The controller is borrowed, so a BuiltPool must
// not outlive the list it was taken from.
struct BuiltPool {
    const PoolCreateController* controller;
    std::size_t index;
};

bool HasActiveManager(const std::vector<engine::SceneObject*>& roots) {
    for (const engine::SceneObject* root : roots) {
        std::vector<PoolManager*> managers;
        // Managers on inactive objects are gathered too, and ActiveInTree then judges each against
        // its root. One active manager under any root is enough.
        root->GetComponentsInChildren(managers, /*includeInactive=*/true);
        for (const PoolManager* manager : managers) {
            if (ValidationTrees::ActiveInTree(manager->sceneObject(), *root)) return true;
        }
    }
    return false;
}

// Needs at least one controller, because a missing pool is reported on `controllers.front()`.
// CheckScenes skips scenes without controllers before it calls this.
void CheckRequiredPools(const std::vector<PoolCreateController*>& controllers, const engine::ValidationContext& context,
                        engine::LoadReport& report) {
    for (const PoolRules::RequiredPools& required : PoolRules::Required()) {
        for (const std::string& itemType : required.itemTypes) {
            const PoolCreateController* owner = nullptr;
            std::size_t at = 0;
            for (const PoolCreateController* controller : controllers) {
                // The `!owner` test ends the search at the first match and also keeps the loops of
                // later controllers from running. The class is therefore compared on the entry
                // whose pool is kept, not on a later repeat.
                for (std::size_t i = 0; i < controller->_pools.size() && !owner; ++i) {
                    const PoolData& data = controller->_pools[i];
                    if (data.poolType == PoolTypes::ComponentPool && data.itemType == itemType) {
                        owner = controller;
                        at = i;
                    }
                }
            }
            // No entry exists to point at, so the finding names the whole `_pools` list of the
            // first controller.
            if (!owner) {
                context.Report(report, *controllers.front(), "_pools",
                               "has no ComponentPool of " + required.className + " for '" + itemType +
                                   "': the game takes one, and finds none (\"Pool doesn't exists!\")");
            } else if (const std::string& pooledAs = owner->_pools[at].Ttype;
                       pooledAs != required.className && PoolCreateController::PoolClassBuilder(pooledAs)) {
                // A class that cannot be pooled at all is reported with the entry.
                context.Report(report, *owner, EntryField(at, "Ttype"),
                               "is '" + pooledAs + "', but the game takes '" + itemType + "' as " + required.className);
            }
        }
    }
}

// Whether play builds a pool from the entry (PoolCreateController::BuildPool).
bool BuildsAPool(const PoolData& data) {
    // A scene-object pool needs only a known kind and a template; a component pool also needs a
    // listed class with a builder.
    if (!IsKind(data.poolType) || !data.templateObject) return false;
    return data.poolType == PoolTypes::SceneObjectPool ||
           (IsPoolClass(data.Ttype) && PoolCreateController::PoolClassBuilder(data.Ttype));
}

// The objects the scene's pools make up front, counted in the order play builds them; the entry
// that takes the total over the budget, and every later one that would, is refused as in play.
void CheckInitialObjectBudget(const std::vector<PoolCreateController*>& controllers,
                              const engine::ValidationContext& context, engine::LoadReport& report) {
    // Follows `PoolManager::initialObjectsMade_`, starting from 0 for each scene.
    std::int64_t made = 0;
    std::set<std::pair<std::string, std::string>> built;
    for (const PoolCreateController* controller : controllers) {
        for (std::size_t i = 0; i < controller->_pools.size(); ++i) {
            const PoolData& data = controller->_pools[i];
            // The order of the two tests matters: an entry that builds nothing must not claim its
            // key, or a later valid entry with that key would go uncounted. A repeat of a claimed
            // key makes no objects and is skipped.
            if (!BuildsAPool(data) || !built.insert({data.poolType, RegistryKey(data)}).second) continue;
            const std::int64_t count = data.initialObjectCount;
            if (count <= 0 || count > PoolLimits::MaxInitialObjectCount) continue;  // reported with the entry
            // A refused entry adds nothing to the total, so a smaller one after it can still fit:
            // with 4900 made, 200 is refused (5100) and a following 100 is accepted (5000).
            if (const std::optional<std::string> refusal = PoolLimits::RefuseInitialCount(count, made)) {
                context.Report(report, *controller, EntryField(i, "initialObjectCount"), *refusal);
                continue;
            }
            made += count;
        }
    }
}

void CheckDuplicatesAcrossControllers(const std::vector<PoolCreateController*>& controllers,
                                      const engine::ValidationContext& context, engine::LoadReport& report) {
    // Keyed by kind and registry key together, because each kind has its own map in PoolManager: a
    // SceneObjectPool and a ComponentPool may share an item type.
    std::map<std::pair<std::string, std::string>, BuiltPool> built;
    for (const PoolCreateController* controller : controllers) {
        for (std::size_t i = 0; i < controller->_pools.size(); ++i) {
            const PoolData& data = controller->_pools[i];
            if (!IsKind(data.poolType)) continue;
            // try_emplace leaves an existing entry as it is, so `first` keeps pointing at the
            // earliest holder of the key. If one controller has "car" at 0 and the next has it at
            // 3, the finding is on `_pools[3]` of the second and names the object of the first.
            const auto [first, added] = built.try_emplace({data.poolType, RegistryKey(data)}, BuiltPool{controller, i});
            if (added || first->second.controller == controller) continue;  // one list's repeats: CheckEntries
            context.Report(report, *controller, EntryField(i, "itemType"),
                           "'" + first->first.second + "' is already a " + data.poolType + " of '" +
                               first->second.controller->sceneObject().name() +
                               "': the pool built first is kept and this entry builds nothing");
        }
    }
}

// Exists for its initialiser, which registers both checks before main runs; nothing reads the
// value. Because of `&&`, the scene rule is added only if AddCheck returned true.
[[maybe_unused]] const bool poolRulesRegistered =
    engine::AssetValidator::AddCheck<PoolCreateController>("pool entries build pools", &PoolRules::CheckEntries) &&
    engine::AssetValidator::AddRule("scenes that build pools have a PoolManager and every pool the game takes",
                                    &PoolRules::CheckScenes);

}  // namespace

// Appends without merging, so two calls for one class give two entries and each is checked in
// turn.
bool PoolRules::RequireComponentPools(std::string_view className, std::vector<std::string> itemTypes) {
    RequiredTable().push_back({std::string(className), std::move(itemTypes)});
    return true;
}

// Answers the live table: a later RequireComponentPools may reallocate it, so references to its
// elements should not be kept.
const std::vector<PoolRules::RequiredPools>& PoolRules::Required() { return RequiredTable(); }

void PoolRules::CheckEntries(const PoolCreateController& controller, const engine::ValidationContext& context,
                             engine::LoadReport& report) {
    std::map<std::pair<std::string, std::string>, std::size_t> seen;
    for (std::size_t i = 0; i < controller._pools.size(); ++i) {
        const PoolData& data = controller._pools[i];
        // The other fields are judged according to the kind, so an entry of unknown kind stops
        // here and does not claim a key in `seen`.
        if (!IsKind(data.poolType)) {
            context.Report(report, controller, EntryField(i, "poolType"),
                           "'" + data.poolType + "' is not a kind of pool (" + std::string(PoolTypes::SceneObjectPool) +
                               " or " + std::string(PoolTypes::ComponentPool) + "): the entry is skipped in play");
            continue;
        }
        // Does not end the entry: its class, count and key are still checked, so the author sees
        // those faults in the same run.
        if (!data.templateObject) {
            context.Report(report, controller, EntryField(i, "templateObject"),
                           "is not set: the pool has nothing to clone");
        }
        if (data.poolType == PoolTypes::ComponentPool) CheckComponentPoolEntry(controller, i, data, context, report);
        // Above the limit RefuseInitialCount answers a text whatever total it is given, so the
        // result can be dereferenced without a test.
        if (data.initialObjectCount < 0) {
            context.Report(report, controller, EntryField(i, "initialObjectCount"),
                           "is " + std::to_string(data.initialObjectCount) + ": it must be 0 or more");
        } else if (data.initialObjectCount > PoolLimits::MaxInitialObjectCount) {
            // The scene's budget is judged with the whole scene (CheckInitialObjectBudget).
            context.Report(report, controller, EntryField(i, "initialObjectCount"),
                           *PoolLimits::RefuseInitialCount(data.initialObjectCount, 0));
        }
        // Keeps the index of the first entry of each key. A scene-object entry without an item
        // type whose template is named "Crate" collides here with one whose item type is "Crate".
        const auto [first, added] = seen.try_emplace({data.poolType, RegistryKey(data)}, i);
        // Component entries without an item type all share the empty key. Each has already been
        // reported, so they are not reported again as duplicates.
        if (!added && !first->first.second.empty()) {
            context.Report(report, controller, EntryField(i, "itemType"),
                           "'" + first->first.second + "' is already the item type of _pools[" +
                               std::to_string(first->second) +
                               "]: the pool built first is kept and this entry builds nothing");
        }
    }
}

void PoolRules::CheckScenes(const engine::ValidationContext& context, engine::LoadReport& report) {
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        if (!group.isScene) continue;
        const std::vector<PoolCreateController*> controllers =
            ValidationTrees::ComponentsIn<PoolCreateController>(group);
        // Leaves scenes that build no pools alone, even when required pools are declared, and
        // guarantees the non-empty list that CheckRequiredPools relies on.
        if (controllers.empty()) continue;
        // A missing manager is reported on every controller, and the checks below still run, since
        // they read only the authored entries.
        if (!HasActiveManager(group.roots)) {
            for (const PoolCreateController* controller : controllers) {
                context.Report(report, *controller, {},
                               "a PoolCreateController needs an active PoolManager in its scene: none of its pools "
                               "is built");
            }
        }
        CheckRequiredPools(controllers, context, report);
        CheckDuplicatesAcrossControllers(controllers, context, report);
        CheckInitialObjectBudget(controllers, context, report);
    }
}

}  // namespace game::Pool
