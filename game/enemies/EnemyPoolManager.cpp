/*
 * Keeps idle zombies in one list per kind and clones a template when a list runs dry. OnCreate
 * stocks the lists by passing new zombies through SendToPool, and GetEnemy takes them out again
 * from the back. Zombies handed out are active and have no parent.
 */
#include "game/enemies/EnemyPoolManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/pool/PoolLimits.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemyPoolManager);

void EnemyPoolManager::OnCreate() {
    // Bounded as pools are (PoolLimits), with the words validation uses.
    std::int64_t made = 0;
    for (const auto& [type, count] : _initSpawn) {
        // The check sees the total made so far, so the order of kinds can decide which one is
        // refused. A refused kind is skipped and the rest still get their turn.
        if (const std::optional<std::string> refusal = Pool::PoolLimits::RefuseInitialCount(count, made)) {
            engine::Log::Error("EnemyPoolManager._initSpawn[" +
                                   std::string(EngineEnumInfo(type).NameOf(static_cast<int>(type))) + "]: " + *refusal,
                               this);
            continue;
        }
        if (count > 0) made += count;
        InitSpawn(type, count);
    }
}

void EnemyPoolManager::InitSpawn(EnemyType type, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        EnemyCombatBehaviour* enemy = MakeEnemy(type, parent.Get());
        // Without a template every further attempt would fail too, so the loop ends.
        if (!enemy) return;
        SendToPool(*enemy);
    }
}

EnemyCombatBehaviour* EnemyPoolManager::MakeEnemy(EnemyType type, engine::SceneObject* cloneParent) {
    const auto found = _enemyDict.find(type);
    const EnemyCombatBehaviour* original = found == _enemyDict.end() ? nullptr : found->second.Get();
    if (!original) {
        // Each kind has its own bit, so one missing template does not hide another. The kind's
        // number must stay below 32 for the shift to be valid.
        problems_.Report(1u << static_cast<unsigned>(type), this, [this, type] {
            return "The enemy store '" + name() + "' has no template for " +
                   std::string(EngineEnumInfo(type).NameOf(static_cast<int>(type))) + " in _enemyDict";
        });
        return nullptr;
    }
    return &engine::Instantiate(*original, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                cloneParent ? &cloneParent->transform() : nullptr);
}

// The parent is set before the local position, since zero is meant relative to that parent.
// Deactivation comes before the move, so the zombie is not active while it jumps there.
void EnemyPoolManager::SendToPool(EnemyCombatBehaviour& enemy) {
    std::vector<engine::Ref<EnemyCombatBehaviour>>& idle = _poolObjects[enemy.type];
    engine::SceneObject* home = parent.Get();
    enemy.transform().SetParent(home ? &home->transform() : nullptr, true);
    enemy.sceneObject().SetActive(false);
    enemy.transform().localPosition(glm::vec3(0.0f));
    idle.emplace_back(enemy);
}

EnemyCombatBehaviour* EnemyPoolManager::GetEnemy(EnemyType type) {
    std::vector<engine::Ref<EnemyCombatBehaviour>>& idle = _poolObjects[type];
    EnemyCombatBehaviour* enemy = nullptr;
    while (!enemy && !idle.empty()) {
        const engine::Ref<EnemyCombatBehaviour> last = idle.back();
        // By identity, first occurrence: a zombie sent back twice is listed twice.
        idle.erase(std::find(idle.begin(), idle.end(), last));
        enemy = last.Get();  // a zombie destroyed meanwhile is dropped
    }
    // Reached when the list was empty or held only destroyed zombies; the result is null if the
    // kind has no template.
    if (!enemy) enemy = MakeEnemy(type, nullptr);
    if (!enemy) return nullptr;
    // For a reused zombie, activation runs OnEnable, so health and body are restored before the
    // caller receives it.
    enemy->sceneObject().SetActive(true);
    enemy->transform().SetParent(nullptr, true);
    return enemy;
}

ENGINE_DESCRIBE(EnemyPoolManager, self, fields) {
    fields("_enemyDict", self._enemyDict)("_initSpawn", self._initSpawn)("parent", self.parent);
}

}  // namespace game
