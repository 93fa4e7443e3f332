/*
 * Reads the zombies, their waves, pools and bases as loaded data and writes each fault it finds to
 * a LoadReport, without changing an object. A constant initialised at program start hands the
 * checks to the AssetValidator: some take a single component, others take the whole
 * ValidationContext and walk its groups or trees themselves. The checks share no state, so they do
 * not depend on the order in which they run. One check can therefore leave a fault to another, and
 * a null link is often passed over in one place because a different check reports it. Within a
 * check, an early return means that what follows would need the missing object.
 */
#include "game/enemies/EnemyRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "game/pool/PoolLimits.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/ValidationContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshRenderer.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/enemies/EnemyGfx.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemyPoolManager.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/WaveLimits.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/TowerScript.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"
#include "game/pool/PoolTypes.h"
#include "game/runtime/ValidationTrees.h"
#include "game/vehicles/PathController.h"
#include "game/runtime/NumberText.h"

namespace game {

namespace {

// EngineEnumInfo is picked by the type of its argument, and the value itself is then looked up by
// NameOf. The copy into a std::string lets callers join the name to message text with +.
std::string KindName(EnemyType type) { return std::string(EngineEnumInfo(type).NameOf(static_cast<int>(type))); }

// The list comes from the enum's own table, so a kind added to EnemyType is demanded by
// CheckScenePools without a change here. Null is left out because it stands for no kind and needs
// no pool.
std::vector<std::string> EnemyKinds() {
    std::vector<std::string> kinds;
    for (const engine::EnumInfo::Entry& entry : EngineEnumInfo(EnemyType{}).Entries()) {
        if (entry.value != static_cast<int>(EnemyType::Null)) kinds.push_back(entry.name);
    }
    return kinds;
}

// Joins the keys for use in messages. The separator is put before a key only when something is
// already in the string, so keys a, b and c give "a, b, c" with no comma at either end.
std::string PartKeys() {
    std::string keys;
    for (const std::string_view key : EnemyGfx::BodyPartKeys) keys += (keys.empty() ? "" : ", ") + std::string(key);
    return keys;
}

// The match is exact, so a key that differs only in letter case is not a part key. CheckGfx,
// CheckBodyPart and CheckEnemyPools all decide by this one test.
bool IsPartKey(std::string_view key) {
    return std::find(EnemyGfx::BodyPartKeys.begin(), EnemyGfx::BodyPartKeys.end(), key) !=
           EnemyGfx::BodyPartKeys.end();
}

// A zombie's parts must be its own: a link into another tree is a link to a template's part, which
// every copy of the zombie would share.
void CheckOwnPart(const engine::Component& owner, const engine::SceneObject* part, const std::string& field,
                  const engine::ValidationContext& context, engine::LoadReport& report) {
    // A null part passes silently: a required link is reported as unset by the caller, and an
    // optional one may stay empty. Otherwise the topmost objects of both trees are compared by
    // address, so a part may sit at any depth, above or below its owner, as long as both hang from
    // the same top.
    if (!part || &ValidationTrees::TopOf(*part) == &ValidationTrees::TopOf(owner.sceneObject())) return;
    context.Report(report, owner, field,
                   "refers to '" + part->name() + "' outside this zombie's tree: every copy would share that one");
}

// Turns a component link into the object it sits on, which is what CheckOwnPart compares. An unset
// link becomes nullptr, which CheckOwnPart accepts, so callers need no null test of their own.
template <class T>
const engine::SceneObject* ObjectOf(const engine::Ref<T>& ref) {
    const T* target = ref.Get();
    return target ? &target->sceneObject() : nullptr;
}

// The rigid body a collider moves with, as the physics world will find it: on its object or above.
const engine::Rigidbody* BodyAtOrAbove(const engine::SceneObject& object) {
    // Starts at the object itself and climbs parent by parent, so the nearest body wins. Past the
    // topmost object the parent is null, the loop ends and the result is nullptr.
    for (const engine::Transform* at = &object.transform(); at; at = at->parent()) {
        if (const auto* body = at->sceneObject().GetComponent<engine::Rigidbody>()) return body;
    }
    return nullptr;
}

// Visits the object first and then its children, depth first, and appends to found without
// clearing it. The search does not stop at a match, so a tagged object nested below another tagged
// one is collected as well.
void CollectTagged(engine::SceneObject& object, std::string_view tag, std::vector<engine::SceneObject*>& found) {
    if (object.CompareTag(tag)) found.push_back(&object);
    for (const engine::Transform* child : object.transform().children())
        CollectTagged(child->sceneObject(), tag, found);
}

// A scene counts at once. Any other group counts only when its first root carries a LevelBehaviour
// itself; one on a child is not looked for. The order of the test matters, as roots.front() needs
// at least one root and is not evaluated for a scene.
bool IsWholeLevel(const ValidationTrees::Group& group) {
    return group.isScene || group.roots.front()->GetComponent<LevelBehaviour>() != nullptr;
}

// Looks at one line on its own, while CheckWaveLimits looks at the totals. With count 3 and
// createdCount 5 the line is reported, since 3 is below 5; with 5 and 5 it passes. A createdCount
// of -1 skips the comparison here, so that the same number is not reported twice.
void CheckWaveLine(const EnemySpawner& spawner, const EnemySettings& line, const std::string& field,
                   const engine::ValidationContext& context, engine::LoadReport& report) {
    if (line.enemyType == EnemyType::Null) {
        context.Report(report, spawner, field + ".enemyType",
                       "is Null: a wave line brings zombies of one kind, Zombie_1 to Zombie_4");
    }
    // A createdCount below zero is refused with the limits (CheckWaveLimits).
    if (line.createdCount >= 0 && line.count < line.createdCount) {
        context.Report(report, spawner, field + ".count",
                       "is " + std::to_string(line.count) + ", below createdCount " +
                           std::to_string(line.createdCount) +
                           ": the line would bring a negative number of zombies and the remaining count would be wrong");
    }
}

// What play refuses of the waves (EnemySpawner::RefuseWhatIsOverLimits), in the order it does.
void CheckWaveLimits(const EnemySpawner& spawner, const engine::ValidationContext& context,
                     engine::LoadReport& report) {
    if (const std::optional<std::string> refusal = WaveLimits::RefuseWaveCount(spawner._waves.size())) {
        context.Report(report, spawner, "_waves", *refusal);
    }
    // The total runs on across all the waves and is not reset between them, because RefuseLine
    // judges a line by what the earlier lines already bring. It is 64 bits wide so that adding up
    // many 32-bit counts does not overflow.
    std::int64_t brought = 0;
    // Waves past the limit are not walked here, because the refusal above already covers them. The
    // inner loop treats the lines of a wave in the same way with MaxLinesPerWave.
    const std::size_t waves = std::min(spawner._waves.size(), WaveLimits::MaxWaves);
    for (std::size_t w = 0; w < waves; ++w) {
        const std::string wave = "_waves[" + std::to_string(w) + "]";
        const std::vector<EnemySettings>& lines = spawner._waves[w].enemies;
        if (const std::optional<std::string> refusal = WaveLimits::RefuseLineCount(lines.size())) {
            context.Report(report, spawner, wave + ".enemies", *refusal);
        }
        for (std::size_t l = 0; l < std::min(lines.size(), WaveLimits::MaxLinesPerWave); ++l) {
            if (const std::optional<WaveLimits::Refusal> refusal = WaveLimits::RefuseLine(lines[l], brought)) {
                context.Report(report, spawner, wave + ".enemies[" + std::to_string(l) + "]." + refusal->field,
                               refusal->message);
                // A refused line adds nothing to the total, so one bad line does not cause the
                // lines after it to be refused too. If the lines bring 5, then a refused amount,
                // then 3, the third is judged against 5 and the total ends at 8.
                continue;
            }
            brought += WaveLimits::Brought(lines[l]);
        }
    }
}

void CheckSpawnerInLevel(const EnemySpawner& spawner, const std::vector<PathController*>& paths,
                         const engine::ValidationContext& context, engine::LoadReport& report) {
    // There is no return here, since the spawn points can be judged without a level. An empty
    // point list does end the check, as nothing is left to look up.
    if (!spawner._levelBehaviour) {
        context.Report(report, spawner, "_levelBehaviour",
                       "is not set: the spawner never sees the level played, so it places no zombie");
    }
    if (spawner._spawnPoints.empty()) {
        context.Report(report, spawner, "_spawnPoints", "is empty: the spawner has nowhere to place its zombies");
        return;
    }
    for (std::size_t i = 0; i < spawner._spawnPoints.size(); ++i) {
        const std::string field = "_spawnPoints[" + std::to_string(i) + "]";
        const engine::SceneObject* point = spawner._spawnPoints[i].Get();
        if (!point) {
            context.Report(report, spawner, field, "is not set: a zombie sent there would have no place and no path");
            continue;
        }
        // The path table is keyed by Transform while the spawner lists its points as scene
        // objects, so the key has to be built from the point's transform before the lookup.
        const engine::Ref<engine::Transform> key(point->transform());
        // One controller that maps the point is enough, whatever the others hold. An entry whose
        // path is unset counts as no path. With no controllers at all any_of gives false, and the
        // message below then names the missing PathController instead of a missing entry.
        const bool mapped = std::any_of(paths.begin(), paths.end(), [&key](const PathController* controller) {
            const auto found = controller->_spawnPointPaths.find(key);
            return found != controller->_spawnPointPaths.end() && found->second;
        });
        if (mapped) continue;
        context.Report(report, spawner, field,
                       paths.empty() ? "'" + point->name() + "' has no path: this level has no PathController"
                                     : "'" + point->name() +
                                           "' has no path in the PathController's _spawnPointPaths: its zombies "
                                           "would stand still where they appear");
    }
}

// A pool may be in any of the group's controllers, and all three of poolType, Ttype and itemType
// must match in the same entry. The first match ends the search. When none matches, no single
// controller is at fault, so the report is attached to the first one; the list must therefore not
// be empty, which CheckScenePools makes sure of before it calls.
void RequirePool(const std::vector<Pool::PoolCreateController*>& controllers, std::string_view className,
                 const std::string& itemType, const engine::ValidationContext& context, engine::LoadReport& report) {
    for (const Pool::PoolCreateController* controller : controllers) {
        for (const Pool::PoolData& data : controller->_pools) {
            if (data.poolType == Pool::PoolTypes::ComponentPool && data.Ttype == className && data.itemType == itemType)
                return;
        }
    }
    context.Report(report, *controllers.front(), "_pools",
                   "has no ComponentPool of " + std::string(className) + " for '" + itemType +
                       "': the waves take one, and find none (\"Pool doesn't exists!\")");
}

// Scenes that build pools in a project with waves need a pool of every zombie kind and of every
// body part.
void CheckScenePools(const engine::ValidationContext& context, engine::LoadReport& report) {
    // A spawner anywhere in the validated data switches the rule on for every scene, not just for
    // the scene that holds the spawner. Waves may come from a level that is kept apart from the
    // scene with the pools.
    bool hasWaves = false;
    context.ForEach<EnemySpawner>([&hasWaves](const EnemySpawner&) { hasWaves = true; });
    if (!hasWaves) return;
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        if (!group.isScene) continue;
        const std::vector<Pool::PoolCreateController*> controllers =
            ValidationTrees::ComponentsIn<Pool::PoolCreateController>(group);
        // A scene without a PoolCreateController builds no pools and is passed over. This also
        // keeps the controllers.front() in RequirePool valid.
        if (controllers.empty()) continue;
        for (const std::string& kind : EnemyKinds())
            RequirePool(controllers, Pool::PoolClasses::EnemyCombatBehaviour, kind, context, report);
        for (const std::string_view key : EnemyGfx::BodyPartKeys)
            RequirePool(controllers, Pool::PoolClasses::BodyPart, std::string(key), context, report);
    }
}

// Registration is a side effect of initialising this constant, whose value nothing reads, hence
// maybe_unused. The calls are joined with &&, so they run from top to bottom and a call that
// returned false would leave the ones after it unregistered. AddCheck takes a function for one
// component type, AddRule one that gets only the context and the report. A new check in this file
// has to be added to the chain, or the validator does not learn of it.
[[maybe_unused]] const bool enemyRulesRegistered =
    engine::AssetValidator::AddCheck<EnemyCombatBehaviour>("zombies are set up", &EnemyRules::CheckEnemy) &&
    engine::AssetValidator::AddCheck<EnemyGfx>("zombie models have their parts", &EnemyRules::CheckGfx) &&
    engine::AssetValidator::AddCheck<EnemyMovement>("zombies can walk", &EnemyRules::CheckMovement) &&
    engine::AssetValidator::AddCheck<Ragdoll>("ragdolls have their rig", &EnemyRules::CheckRagdoll) &&
    engine::AssetValidator::AddCheck<BodyPart>("body parts can fly", &EnemyRules::CheckBodyPart) &&
    engine::AssetValidator::AddCheck<EnemySpawner>("waves can be counted", &EnemyRules::CheckSpawner) &&
    engine::AssetValidator::AddCheck<Spawner>("plain spawners stop", &EnemyRules::CheckPlainSpawner) &&
    engine::AssetValidator::AddRule("spawn points have paths", &EnemyRules::CheckSpawnPoints) &&
    engine::AssetValidator::AddCheck<EnemyPoolManager>("the enemy store has its templates",
                                                       &EnemyRules::CheckEnemyStore) &&
    engine::AssetValidator::AddCheck<Pool::PoolCreateController>("zombie pools hold their own kind",
                                                                 &EnemyRules::CheckEnemyPools) &&
    engine::AssetValidator::AddRule("every zombie kind and body part has a pool", &CheckScenePools) &&
    engine::AssetValidator::AddRule("bases can be reached", &EnemyRules::CheckBases);

}  // namespace

void EnemyRules::CheckEnemy(const EnemyCombatBehaviour& enemy, const engine::ValidationContext& context,
                            engine::LoadReport& report) {
    if (enemy.type == EnemyType::Null) {
        context.Report(report, enemy, "type",
                       "is Null: a zombie's kind (Zombie_1 to Zombie_4) is its health and the pool it goes back to");
    }
    if (!enemy._enemyGfx) {
        context.Report(report, enemy, "_enemyGfx", "is not set: the zombie has no body parts to lose and no animator");
    }
    // The walker gets at most one report from this chain. An enabled walker is named before one
    // that walks for another zombie, so the second fault shows only once the first is gone. A
    // walker with no _combatBehaviour at all passes here, because CheckMovement reports it.
    const EnemyMovement* movement = enemy._movement.Get();
    if (!movement) {
        context.Report(report, enemy, "_movement", "is not set: the zombie can never walk");
    } else if (movement->enabled()) {
        context.Report(report, enemy, "_movement",
                       "'" + movement->sceneObject().name() +
                           "' has its EnemyMovement enabled: the walk starts when the spawner gives the zombie its "
                           "path, so the walker is disabled until then");
    } else if (movement->_combatBehaviour && movement->_combatBehaviour.Get() != &enemy) {
        context.Report(report, enemy, "_movement",
                       "walks for '" + movement->_combatBehaviour->sceneObject().name() + "', not for this zombie");
    }
    // The tests go from missing to trigger to no body, and only the first that applies is
    // reported. The body may sit on a parent of the collider's object, so a collider on a child of
    // the zombie passes when the zombie's top object holds the Rigidbody.
    const engine::Collider* body = enemy._mainCollider.Get();
    if (!body) {
        context.Report(report, enemy, "_mainCollider", "is not set: no vehicle and no base can ever touch the zombie");
    } else if (body->isTrigger()) {
        context.Report(report, enemy, "_mainCollider",
                       "'" + body->sceneObject().name() +
                           "' is a trigger: vehicles would pass through the zombie without a hit");
    } else if (!BodyAtOrAbove(body->sceneObject())) {
        context.Report(report, enemy, "_mainCollider",
                       "'" + body->sceneObject().name() +
                           "' has no Rigidbody on it or above it: a zombie without one never enters the base's "
                           "trigger");
    }
    if (enemy.deathEarn < 0) {
        context.Report(report, enemy, "deathEarn",
                       "is " + std::to_string(enemy.deathEarn) + ": a kill pays 0 coins or more");
    }
    // These run even after a fault above, since a link can be both unfit and foreign. The two
    // effects are tested for ownership only: no line asks for them to be set, so a zombie without
    // effects is accepted.
    CheckOwnPart(enemy, ObjectOf(enemy._enemyGfx), "_enemyGfx", context, report);
    CheckOwnPart(enemy, ObjectOf(enemy._movement), "_movement", context, report);
    CheckOwnPart(enemy, ObjectOf(enemy._mainCollider), "_mainCollider", context, report);
    CheckOwnPart(enemy, enemy._destroyEffect.Get(), "_destroyEffect", context, report);
    CheckOwnPart(enemy, enemy._damageEffect.Get(), "_damageEffect", context, report);
}

void EnemyRules::CheckGfx(const EnemyGfx& gfx, const engine::ValidationContext& context, engine::LoadReport& report) {
    // The first pass goes by the expected keys and tells an absent key from a key with an unset
    // renderer. The second goes by the keys actually present and reports the unknown ones. A
    // misspelt key thus gives two reports, one for the missing part and one for the stray entry.
    for (const std::string_view key : EnemyGfx::BodyPartKeys) {
        const std::string field = "bodyParts[" + std::string(key) + "]";
        const auto found = gfx.bodyParts.find(key);
        if (found == gfx.bodyParts.end()) {
            context.Report(report, gfx, "bodyParts",
                           "has no \"" + std::string(key) + "\": every zombie model has all six parts (" + PartKeys() +
                               ")");
        } else if (!found->second) {
            context.Report(report, gfx, field, "is not set: the part can neither be shown nor broken off");
        } else {
            CheckOwnPart(gfx, ObjectOf(found->second), field, context, report);
        }
    }
    for (const auto& [key, renderer] : gfx.bodyParts) {
        if (IsPartKey(key)) continue;
        context.Report(report, gfx, "bodyParts[" + key + "]",
                       "is not a body part: the keys are " + PartKeys() + ", and nothing breaks off any other");
    }
    if (!gfx.ragdoll) context.Report(report, gfx, "ragdoll", "is not set: the zombie cannot die as a ragdoll");
    // Without an animator there are no states to look through, so the check ends here. This test
    // has to stay last, or the return would skip the checks on parts and ragdoll.
    const engine::Animator* animator = gfx.animator.Get();
    if (!animator) {
        context.Report(report, gfx, "animator", "is not set: the zombie cannot slow down, crawl or dance");
        return;
    }
    // Each trigger name is looked for among the animator's state names, so a state must be called
    // exactly as the trigger that leads to it. The three names are tested separately, and a model
    // lacking two of them gets two reports.
    const auto& states = animator->states();
    for (const std::string_view trigger :
         {EnemyGfx::DanceTrigger, EnemyGfx::CrawlTrigger, EnemyGfx::SlowWalkTrigger}) {
        if (std::find(states.begin(), states.end(), trigger) != states.end()) continue;
        context.Report(report, gfx, "animator",
                       "'" + animator->sceneObject().name() + "' has no state \"" + std::string(trigger) +
                           "\": the zombie's trigger of that name would be ignored");
    }
}

void EnemyRules::CheckMovement(const EnemyMovement& movement, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    if (!movement._combatBehaviour) {
        context.Report(report, movement, "_combatBehaviour",
                       "is not set: the walker cannot tell whether its zombie is alive");
    }
    if (!movement._animator) {
        context.Report(report, movement, "_animator", "is not set: the walk's animation cannot follow its speed");
    }
    // Written as "not above 0" instead of "0 or below" so that NaN is caught as well: every
    // comparison with NaN is false, and the negation turns that into a report. The same form
    // guards _coolDown in CheckPlainSpawner.
    if (!(movement._speed > 0.0f)) {
        context.Report(report, movement, "_speed",
                       "is " + NumberText::Of(movement._speed) +
                           ": a zombie walks towards the base, so the speed is above 0");
    }
    if (movement.m_PositionUnits != engine::PathUnits::Distance) {
        context.Report(report, movement, "m_PositionUnits",
                       "is " + std::string(EngineEnumInfo(movement.m_PositionUnits)
                                               .NameOf(static_cast<int>(movement.m_PositionUnits))) +
                           ": the walk-in enters the path at a distance, so the units are Distance");
    }
}

void EnemyRules::CheckRagdoll(const Ragdoll& ragdoll, const engine::ValidationContext& context,
                              engine::LoadReport& report) {
    if (!ragdoll._animator) {
        context.Report(report, ragdoll, "_animator", "is not set: the animator would fight the falling bones");
    }
    // A missing rig root ends the check, as there is nothing to count below it.
    const engine::SceneObject* root = ragdoll.rigRoot.Get();
    if (!root) {
        context.Report(report, ragdoll, "rigRoot", "is not set: the ragdoll has no bones");
        return;
    }
    std::vector<engine::Collider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
    // Both counts include inactive objects, so a bone that is switched off in the asset still
    // counts. The totals are compared, not the pairs themselves: 11 colliders against 10 bodies is
    // reported.
    root->GetComponentsInChildren(colliders, /*includeInactive=*/true);
    root->GetComponentsInChildren(bodies, /*includeInactive=*/true);
    if (colliders.size() != bodies.size()) {
        context.Report(report, ragdoll, "rigRoot",
                       "'" + root->name() + "' holds " + std::to_string(colliders.size()) + " colliders and " +
                           std::to_string(bodies.size()) +
                           " rigid bodies: the rig is switched in pairs, one collider per body");
    }
    CheckOwnPart(ragdoll, root, "rigRoot", context, report);
}

void EnemyRules::CheckBodyPart(const BodyPart& part, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    if (!IsPartKey(part.type)) {
        context.Report(report, part, "type",
                       "'" + part.type + "' is not a body-part key (" + PartKeys() +
                           "): the part would go back to a pool that does not exist");
    }
    // The body has to be on the part's very own object, which is stricter than being in the same
    // tree. That is why rb needs no CheckOwnPart call, while mesh, which may sit on a child, gets
    // one below.
    const engine::Rigidbody* body = part.rb.Get();
    if (!body) {
        context.Report(report, part, "rb",
                       "is not set: a severed part needs a Rigidbody of its own to fly off the zombie");
    } else if (&body->sceneObject() != &part.sceneObject()) {
        context.Report(report, part, "rb",
                       "is the Rigidbody of '" + body->sceneObject().name() +
                           "': the part is placed by its own object, so its body is on that object");
    } else if (body->isKinematic()) {
        context.Report(report, part, "rb", "is kinematic: the explosion force would not move the part");
    }
    if (!part.mesh) context.Report(report, part, "mesh", "is not set: the part cannot be seen or fade");
    CheckOwnPart(part, ObjectOf(part.mesh), "mesh", context, report);
}

void EnemyRules::CheckPlainSpawner(const Spawner& spawner, const engine::ValidationContext& context,
                                   engine::LoadReport& report) {
    if (!spawner.enemy) context.Report(report, spawner, "enemy", "is not set: the spawner has nothing to clone");
    if (spawner._lines.empty()) {
        context.Report(report, spawner, "_lines", "is empty: the spawner has nowhere to place its clones");
    }
    // Each unset line is reported under its own index, so one hole in the list does not hide
    // another. For an empty list the loop does nothing and the report above stands alone.
    for (std::size_t i = 0; i < spawner._lines.size(); ++i) {
        if (!spawner._lines[i]) context.Report(report, spawner, "_lines[" + std::to_string(i) + "]", "is not set");
    }
    if (!(spawner._coolDown > 0.0f)) {
        context.Report(report, spawner, "_coolDown",
                       "is " + NumberText::Of(spawner._coolDown) +
                           ": the time between two clones is above 0 seconds, or the spawner clones every frame");
    }
    if (const std::optional<std::string> refusal = Spawner::RefuseSpawnLimit(spawner._spawnLimit)) {
        context.Report(report, spawner, "_spawnLimit", *refusal);  // play refuses it with the same words
    }
}

void EnemyRules::CheckSpawner(const EnemySpawner& spawner, const engine::ValidationContext& context,
                              engine::LoadReport& report) {
    // Pairs each field's name with its value so that both pauses go through the same two tests. A
    // value below 0 gets its own message and skips RefusePause, so a pause is reported at most
    // once. NaN is not below 0 and therefore goes on to RefusePause.
    for (const auto& [field, seconds] : {std::pair<const char*, float>{"_waveCooldown", spawner._waveCooldown},
                                         std::pair<const char*, float>{"_entitySpawnCooldown",
                                                                       spawner._entitySpawnCooldown}}) {
        if (seconds < 0.0f) {
            context.Report(report, spawner, field,
                           "is " + NumberText::Of(seconds) + ": a pause lasts 0 seconds or more");
        } else if (const std::optional<std::string> refusal = WaveLimits::RefusePause(seconds)) {
            context.Report(report, spawner, field, *refusal);  // play refuses it with the same words
        }
    }
    CheckWaveLimits(spawner, context, report);
    // Unlike CheckWaveLimits, this pass goes through every wave and line, also those past the
    // limits, because the kind and the two counts of a line can be judged without the rest.
    for (std::size_t w = 0; w < spawner._waves.size(); ++w) {
        const std::vector<EnemySettings>& lines = spawner._waves[w].enemies;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            CheckWaveLine(spawner, lines[l], "_waves[" + std::to_string(w) + "].enemies[" + std::to_string(l) + "]",
                          context, report);
        }
    }
    if (spawner.waveIndex < 0) {
        context.Report(report, spawner, "waveIndex",
                       "is " + std::to_string(spawner.waveIndex) + ": it is the index of the next wave, 0 or more");
    }
}

void EnemyRules::CheckSpawnPoints(const engine::ValidationContext& context, engine::LoadReport& report) {
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        // Only a whole level or scene holds both its spawner's points and the PathController.
        if (!IsWholeLevel(group)) continue;
        // The controllers are gathered once for the group and shared by all its spawners. An empty
        // list is passed on as it is, since CheckSpawnerInLevel has a message for a level without
        // a PathController.
        const std::vector<PathController*> paths = ValidationTrees::ComponentsIn<PathController>(group);
        for (const EnemySpawner* spawner : ValidationTrees::ComponentsIn<EnemySpawner>(group))
            CheckSpawnerInLevel(*spawner, paths, context, report);
    }
}

void EnemyRules::CheckEnemyStore(const EnemyPoolManager& store, const engine::ValidationContext& context,
                                 engine::LoadReport& report) {
    // Sum of the counts accepted so far over all kinds, so the limit is judged on the whole store
    // and not kind by kind. Negative and refused counts are left out: with 5, -1 and 3 it goes
    // from 0 to 5, stays at 5 and ends at 8.
    std::int64_t made = 0;
    for (const auto& [type, count] : store._initSpawn) {
        const std::string field = "_initSpawn[" + KindName(type) + "]";
        if (count < 0) {
            context.Report(report, store, field, "is " + std::to_string(count) + ": it must be 0 or more");
        } else if (const std::optional<std::string> refusal = Pool::PoolLimits::RefuseInitialCount(count, made)) {
            context.Report(report, store, field, *refusal);  // play refuses it with the same words
        } else if (count > 0) {
            // A count is added before its template is looked up, so a kind without a template
            // still takes its share of the limit. A count of 0 makes nothing and needs no
            // template, which is why it does not reach this branch.
            made += count;
            const auto found = store._enemyDict.find(type);
            if (found == store._enemyDict.end() || !found->second) {
                context.Report(report, store, field,
                               "makes " + std::to_string(count) + ", but _enemyDict has no template for " +
                                   KindName(type));
            }
        }
    }
    // Goes through every template, also those of kinds that _initSpawn does not list, because
    // GetEnemy can make a zombie of any kind in the table. Unset entries are skipped; the loop
    // above reports them where the store is told to make that kind.
    for (const auto& [type, enemy] : store._enemyDict) {
        if (!enemy || enemy->type == type) continue;
        context.Report(report, store, "_enemyDict[" + KindName(type) + "]",
                       "'" + enemy->sceneObject().name() + "' is a " + KindName(enemy->type) + ", not a " +
                           KindName(type));
    }
}

void EnemyRules::CheckEnemyPools(const Pool::PoolCreateController& controller,
                                 const engine::ValidationContext& context, engine::LoadReport& report) {
    for (std::size_t i = 0; i < controller._pools.size(); ++i) {
        const Pool::PoolData& data = controller._pools[i];
        // Only component pools with an item type can be compared with their template. The two
        // branches below then look at zombie and body-part pools, and a pool of any other class
        // falls through unreported.
        if (data.poolType != Pool::PoolTypes::ComponentPool || data.itemType.empty()) continue;
        const engine::SceneObject* templateObject = data.templateObject.Get();
        if (!templateObject) continue;  // the pools' own rules report it
        const std::string field = "_pools[" + std::to_string(i) + "].templateObject";
        // A returning zombie finds its pool by its own PoolItemType, not by the pool it was taken
        // from. A Zombie_2 template in the pool for Zombie_1 would drain that pool and fill the
        // other, so the two names have to be equal.
        if (data.Ttype == Pool::PoolClasses::EnemyCombatBehaviour) {
            const EnemyCombatBehaviour* enemy = templateObject->GetComponent<EnemyCombatBehaviour>();
            // A zombie of no kind is the zombie's own problem.
            if (!enemy || enemy->type == EnemyType::Null || enemy->PoolItemType() == data.itemType) continue;
            context.Report(report, controller, field,
                           "'" + templateObject->name() + "' is a " + std::string(enemy->PoolItemType()) +
                               ", but the pool is '" + data.itemType +
                               "': its zombies would go back to the pool of their own kind");
        } else if (data.Ttype == Pool::PoolClasses::BodyPart) {
            // Parts go back by their type key, so the same rule holds with part->type in place of
            // the zombie's kind. A template without the BodyPart component is passed over here,
            // like one without an EnemyCombatBehaviour above.
            const BodyPart* part = templateObject->GetComponent<BodyPart>();
            // A part of no known key is the part's own problem.
            if (!part || !IsPartKey(part->type) || part->type == data.itemType) continue;
            context.Report(report, controller, field,
                           "'" + templateObject->name() + "' is a \"" + part->type + "\", but the pool is '" +
                               data.itemType + "': its parts would go back to the pool of their own key");
        }
    }
}

void EnemyRules::CheckBases(const engine::ValidationContext& context, engine::LoadReport& report) {
    bool hasEnemies = false;
    context.ForEach<EnemyCombatBehaviour>([&hasEnemies](const EnemyCombatBehaviour&) { hasEnemies = true; });
    // The tag table is asked for only when the data holds at least one zombie, since a project
    // without zombies has no use for the tag. The tests on tagged objects further down run either
    // way.
    if (hasEnemies && !context.database().project().HasTag(EnemyCombatBehaviour::BaseTag)) {
        // The fault lies in the project settings and not on a component, so the place is put
        // together by hand from the file name and the line of the tag table.
        report.Add({engine::ProjectSettings::FileName, context.database().project().tagsLine, {}}, "tags",
                   "has no \"Base\": zombies lose the level at the trigger tagged so");
    }
    for (const engine::ValidationContext::Tree& tree : context.trees()) {
        std::vector<engine::SceneObject*> bases;
        CollectTagged(*tree.root, EnemyCombatBehaviour::BaseTag, bases);
        for (const engine::SceneObject* base : bases) {
            std::vector<engine::Collider*> colliders;
            // Reads the colliders of the base's own object only, so a trigger on a child does not
            // count. One trigger among several colliders is enough, which lets a base have a solid
            // collider as well. With no colliders any_of gives false, and the base is reported.
            base->GetComponents(colliders);
            const bool trigger = std::any_of(colliders.begin(), colliders.end(),
                                             [](const engine::Collider* collider) { return collider->isTrigger(); });
            if (!trigger) {
                context.Report(report, *base, {},
                               "a base (tagged \"Base\") needs a trigger collider on its own object: zombies reach "
                               "it by entering that trigger");
            }
            if (!base->GetComponent<TowerScript>()) {
                context.Report(report, *base, {},
                               "a base (tagged \"Base\") needs a TowerScript on its own object: a zombie that reaches "
                               "it loses the level through it");
            }
        }
    }
}

}  // namespace game
