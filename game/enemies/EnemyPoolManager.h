#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/OnceReporter.h"
#include "game/enemies/Enemies.h"
#include "game/enemies/EnemyInitSpawn.h"
#include "game/enemies/EnemyType.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

class EnemyCombatBehaviour;

// A store of idle zombies per kind: it makes the configured number when created, hands one out
// (making one when none is idle) and takes them back. Each kind's list is a stack. The waves take
// their zombies from the item-type pools instead; this store only keeps what it made.
class EnemyPoolManager : public SingletonBehaviour<EnemyPoolManager> {
public:
    Enemies _enemyDict;
    EnemyInitSpawn _initSpawn;
    // Parent of the idle zombies.
    engine::Ref<engine::SceneObject> parent;

    // Idle zombies by kind; a kind's list is added the first time the kind is met.
    std::map<EnemyType, std::vector<engine::Ref<EnemyCombatBehaviour>>> _poolObjects;

    // An active zombie of the kind at the scene root; none only when the kind has no template.
    EnemyCombatBehaviour* GetEnemy(EnemyType type);
    void SendToPool(EnemyCombatBehaviour& enemy);

    void OnCreate() override;
    ENGINE_FIELDS;

private:
    void InitSpawn(EnemyType type, std::int32_t count);
    // A clone of the kind's template at the store's position; none (reported once per kind) when
    // the kind has no template.
    EnemyCombatBehaviour* MakeEnemy(EnemyType type, engine::SceneObject* cloneParent);

    engine::OnceReporter problems_;
};

}  // namespace game
