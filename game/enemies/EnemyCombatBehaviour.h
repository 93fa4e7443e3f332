#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/OnceReporter.h"
#include "game/enemies/EnemyType.h"

namespace engine {
class Collider;
class Collision;
class Path;
}  // namespace engine

namespace game {

class BodyPart;
class EnemyGfx;
class EnemyMovement;
class GameManager;

// The zombie itself: its health, what a vehicle that runs into it does, the body parts it loses,
// its death and its way back to its pool. Everything is reset each time it is taken from the pool.
class EnemyCombatBehaviour : public engine::Behaviour {
public:
    // Raised once per death, with the zombie and whether a tower killed it (the game never does).
    static inline engine::Event<EnemyCombatBehaviour&, bool> OnDeathEvent;
    // For traces and tools, the game does not listen: a zombie set walking from its spawn point; a
    // vehicle's hit, with the vehicle's level and whether it killed; a body part broken off, by its
    // key; a zombie that reached the base.
    static inline engine::Event<EnemyCombatBehaviour&> Spawned;
    static inline engine::Event<EnemyCombatBehaviour&, int, bool> Hit;
    static inline engine::Event<EnemyCombatBehaviour&, std::string_view> PartSevered;
    static inline engine::Event<EnemyCombatBehaviour&> ReachedBase;

    static constexpr std::string_view VehicleTag = "Vehicle";
    static constexpr std::string_view BaseTag = "Base";
    static constexpr float SecondsToPool = 5.0f;

    EnemyType type = EnemyType::Zombie_1;
    engine::Ref<EnemyGfx> _enemyGfx;
    engine::Ref<EnemyMovement> _movement;
    engine::Ref<engine::Collider> _mainCollider;
    // On at every vehicle hit, off when the zombie goes back to its pool.
    engine::Ref<engine::SceneObject> _destroyEffect;
    // Restarted at every hit the zombie survives.
    engine::Ref<engine::SceneObject> _damageEffect;
    // Severed parts and a ragdoll body fade to it.
    engine::Color _destroyColor = engine::Color::Black();
    // Coins paid for the kill.
    std::int32_t deathEarn = 0;
    // Passed to the base when the zombie reaches it.
    std::int32_t _baseDamage = 1;

    // Parts broken off this zombie that are still out of their pools.
    std::vector<engine::Ref<BodyPart>> severedBodyParts;
    float _healt = 0.0f;
    bool isAlive = true;

    // The pool item type: the name of `type`.
    std::string_view PoolItemType() const;

    // Starts the walk down `_path`, once per spawn.
    void SetEnemy(engine::Path* _path);
    // Back to the pool, with the parts it lost.
    void EnemyDestroy();

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnCollisionStart(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    ENGINE_FIELDS;

private:
    void DecideEnemyHit(const engine::Collision& collision);
    void BreakBodyPart(std::span<const std::string_view> _partIndexs);
    void AddForceBodyParts(std::span<BodyPart* const> _parts) const;
    void KillEnemy(const glm::vec3& point);
    void SetDefaultBody();
    void DestroySeveredParts();
    void LevelFinished(bool succeed);
    void LevelDisposed();
    void StopListeningToLevelFinished();
    void StopListeningToLevelDisposed();
    void ReachBase(engine::Collider& base);

    enum Problem : unsigned {
        NoGfx = 1, NoMovement = 2, NoVehicleCombat = 4, NoPool = 8, NoTower = 16, NoGameManager = 32, NoBodyPart = 64
    };
    void Report(Problem problem, const char* text);

    engine::Ref<GameManager> levelFinishedSource_;
    bool listensToLevelDisposed_ = false;
    // Reused by every hit: a burst needs room for all six.
    std::vector<BodyPart*> newParts_;
    engine::OnceReporter problems_;
};

}  // namespace game
