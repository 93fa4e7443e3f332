/*
 * Runs a zombie's life from activation to its return to the pool. OnEnable restores health, looks
 * and listeners; SetEnemy must come after it, because the walker refuses to start while isAlive is
 * false. Vehicle collisions then wear the health down and break parts off, or end in KillEnemy,
 * which schedules EnemyDestroy; disposal of the level calls EnemyDestroy at once. Death, reaching
 * the base and the end of the level all clear isAlive, which the collision, trigger and
 * level-finish handlers test, so the first of these endings shuts out the others.
 */
#include "game/enemies/EnemyCombatBehaviour.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/EnemyGfx.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/Ragdoll.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/TowerScript.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"
#include "game/pool/PoolManager.h"
#include "game/runtime/BehaviourExtensions.h"
#include "game/vehicles/Vehicle_Combat.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemyCombatBehaviour);

namespace {

// Nothing reads this value: it exists so that its initialiser registers the class with the pools
// during static initialisation.
[[maybe_unused]] const bool pooled = Pool::PoolCreateController::RegisterPoolClass<EnemyCombatBehaviour>(
    Pool::PoolClasses::EnemyCombatBehaviour);

constexpr glm::vec3 KillPointOffset{0.0f, 2.5f, 0.0f};
constexpr float BoneForce = 100.0f;
constexpr float FadeDelaySeconds = 2.0f;
constexpr float FadeSeconds = 1.0f;
constexpr float PartExplosionForce = 500.0f;
constexpr float PartExplosionRadius = 15.0f;
constexpr glm::vec3 PartExplosionOffset{0.0f, 2.0f, 0.0f};

// What a surviving zombie loses, by the health a hit leaves it with.
struct HitOutcome {
    // Views one of the constant arrays below, which live as long as the program, so an outcome can
    // be returned by value without dangling.
    std::span<const std::string_view> parts;
    bool slow = false;
    // Empty when the hit leaves the animation as it is.
    std::string_view trigger;
};

constexpr std::array<std::string_view, 3> CrawlParts{"leftLeg", "rightLeg", "leftArm"};
constexpr std::array<std::string_view, 2> SlowWalkParts{"leftArm", "rightLeg"};
constexpr std::array<std::string_view, 1> LimpParts{"rightLeg"};
constexpr std::array<std::string_view, 1> HeadParts{"head"};
constexpr std::array<std::string_view, 6> BurstParts{"leftLeg", "rightLeg", "leftArm", "rightArm", "torse", "head"};

// Exact float comparison works here because health starts as a whole number and loses whole
// vehicle levels. Health 5 hit by level 2 leaves 3: the right leg goes and the slow walk plays,
// but the speed stays. Above 4 the zombie loses nothing visible, and 0 does not occur, since such
// a hit kills.
HitOutcome OutcomeFor(float health) {
    if (health == 1.0f) return {CrawlParts, true, EnemyGfx::CrawlTrigger};
    if (health == 2.0f) return {SlowWalkParts, true, EnemyGfx::SlowWalkTrigger};
    if (health == 3.0f) return {LimpParts, false, EnemyGfx::SlowWalkTrigger};
    if (health == 4.0f) return {HeadParts, false, {}};
    return {};
}

// The tween belongs to the renderer, so KillAll on that renderer cancels it when the zombie or
// part is reused. Delay and fade take 2 + 1 = 3 seconds, which fits in the 5 seconds a dead zombie
// waits before pooling.
void FadeTo(engine::Renderer& renderer, const engine::Color& color) {
    engine::Tweens::To(renderer, &engine::Renderer::GetColor, &engine::Renderer::SetColor, color, FadeSeconds)
        .SetDelay(FadeDelaySeconds);
}

}  // namespace

std::string_view EnemyCombatBehaviour::PoolItemType() const {
    return EngineEnumInfo(type).NameOf(static_cast<int>(type));
}

// Each Problem is a separate bit, so different problems can be told apart in one reporter. The
// message is built inside the lambda, so no string is assembled unless the reporter asks for it.
void EnemyCombatBehaviour::Report(Problem problem, const char* text) {
    problems_.Report(problem, this, [this, text] { return "The zombie '" + name() + "' " + text; });
}

// Room for all six parts, so that losing them never grows the lists in play; and every zombie in
// play listens for the level's disposal, so that list keeps room for each one made.
void EnemyCombatBehaviour::OnCreate() {
    newParts_.reserve(BurstParts.size());
    severedBodyParts.reserve(BurstParts.size());
    LevelAdjustor::LevelDisposed.ExpectListener();
}

// Balances the ExpectListener call in OnCreate.
void EnemyCombatBehaviour::OnDestroy() { LevelAdjustor::LevelDisposed.ForgetExpectedListener(); }

// Health starts at the number behind the kind, the same number a vehicle takes as damage when it
// kills this zombie.
void EnemyCombatBehaviour::OnEnable() {
    _healt = static_cast<float>(static_cast<int>(type));
    EnemyGfx* gfx = _enemyGfx.Get();
    engine::Animator* animator = gfx ? gfx->animator.Get() : nullptr;
    if (animator) {
        // A trigger set in the previous life and not yet consumed could otherwise start its
        // animation as soon as the animator runs again.
        animator->ResetTrigger(EnemyGfx::DanceTrigger);
        animator->ResetTrigger(EnemyGfx::CrawlTrigger);
        animator->ResetTrigger(EnemyGfx::SlowWalkTrigger);
        animator->enabled(true);
    }
    if (engine::SceneObject* effect = _damageEffect.Get()) effect->SetActive(false);
    isAlive = true;
    // Removing before adding keeps one subscription even if the zombie is enabled again without
    // having passed through EnemyDestroy.
    StopListeningToLevelDisposed();
    LevelAdjustor::LevelDisposed.Add(*this, &EnemyCombatBehaviour::LevelDisposed);
    listensToLevelDisposed_ = true;
    if (engine::Collider* body = _mainCollider.Get()) body->enabled(true);
    // A zombie reused after a ragdoll death stands up again: its rig would otherwise walk along as
    // loose bodies that collide.
    Ragdoll* ragdoll = gfx ? gfx->ragdoll.Get() : nullptr;
    if (ragdoll && ragdoll->IsOn()) ragdoll->RagdollsOff();
    SetDefaultBody();
    DestroySeveredParts();
}

// The old subscription is dropped first, so a repeated call does not stack listeners. Without a
// GameManager the zombie still walks; without a walker the method ends before Spawned is raised.
void EnemyCombatBehaviour::SetEnemy(engine::Path* _path) {
    StopListeningToLevelFinished();
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnLevelFinished.Add(*this, &EnemyCombatBehaviour::LevelFinished);
        levelFinishedSource_ = manager;
    } else {
        Report(NoGameManager, "has no GameManager to tell it when the level ends; it will not dance");
    }
    EnemyMovement* movement = _movement.Get();
    if (!movement) {
        Report(NoMovement, "has no _movement: it cannot walk");
        return;
    }
    // A walker still enabled from an earlier walk starts over from where the zombie stands.
    if (movement->enabled()) movement->enabled(false);
    // The path has to be set between the two switches: disabling the walker clears m_Path, and
    // enabling it reads m_Path to plan the way in.
    movement->m_Path = _path;
    movement->enabled(true);
    Spawned.Raise(*this);
}

// The null test on the other object also serves DecideEnemyHit, which uses that object without
// testing it again.
void EnemyCombatBehaviour::OnCollisionStart(const engine::Collision& collision) {
    if (!isAlive) return;
    const engine::SceneObject* other = collision.sceneObject();
    if (other && other->CompareTag(VehicleTag)) DecideEnemyHit(collision);
}

void EnemyCombatBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (isAlive && other.CompareTag(BaseTag)) ReachBase(other);
}

// isAlive is cleared before anything is raised or damaged, so a second trigger cannot charge the
// base twice, and a level that ends because of this damage does not make the zombie dance. The
// zombie is not pooled here; it stays until the level is disposed.
void EnemyCombatBehaviour::ReachBase(engine::Collider& base) {
    isAlive = false;
    ReachedBase.Raise(*this);
    TowerScript* tower = base.GetComponent<TowerScript>();
    if (!tower) {
        Report(NoTower, "reached a base without a TowerScript: the level is not lost");
        return;
    }
    tower->GetDamage(_baseDamage);
}

void EnemyCombatBehaviour::DecideEnemyHit(const engine::Collision& collision) {
    engine::SceneObject* other = collision.sceneObject();
    Vehicle_Combat* vehicle = other->GetComponent<Vehicle_Combat>();
    // The object that was touched may be a piece of the vehicle without the component, so the
    // rigid body it belongs to is asked next.
    if (!vehicle && collision.rigidbody()) vehicle = collision.rigidbody()->GetComponent<Vehicle_Combat>();
    if (!vehicle) {
        Report(NoVehicleCombat, "was hit by a \"Vehicle\" without a Vehicle_Combat; the hit is ignored");
        return;
    }
    // Copied now because the level is still needed after the vehicle has been damaged or
    // destroyed.
    const int level = vehicle->vehicleLevel();
    if (engine::SceneObject* effect = _destroyEffect.Get()) effect->SetActive(true);
    // A tie kills: health 3 dies to level 3 as well as to level 5. The vehicle pays the zombie's
    // starting number, not what is left of it, so a zombie that began with 4 and is down to 1
    // still deals 4.
    if (_healt <= static_cast<float>(level)) {
        Hit.Raise(*this, level, true);
        vehicle->GetDamage(static_cast<float>(static_cast<int>(type)));
        KillEnemy(transform().position() + KillPointOffset);
        return;
    }
    // When the zombie survives, the vehicle is destroyed outright, whatever damage it could still
    // take.
    vehicle->DestroyVehicle();
    _healt -= static_cast<float>(level);
    Hit.Raise(*this, level, false);
    const HitOutcome outcome = OutcomeFor(_healt);
    if (outcome.slow) {
        if (EnemyMovement* movement = _movement.Get()) movement->SetSlow();
    }
    if (!outcome.trigger.empty()) {
        EnemyGfx* gfx = _enemyGfx.Get();
        if (engine::Animator* animator = gfx ? gfx->animator.Get() : nullptr) animator->SetTrigger(outcome.trigger);
    }
    BreakBodyPart(outcome.parts);
    if (engine::SceneObject* effect = _damageEffect.Get()) {
        // Switching an active object on again does nothing, so it goes off first to restart the
        // effect.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

// Hides each named part of the model and puts a pooled loose part in the scene for it. Parts
// already hidden are skipped: a zombie that lost its right leg at health 3 and drops to 1 loses
// only the left leg and left arm. An empty list breaks nothing.
void EnemyCombatBehaviour::BreakBodyPart(std::span<const std::string_view> _partIndexs) {
    EnemyGfx* gfx = _enemyGfx.Get();
    if (!gfx) {
        if (!_partIndexs.empty()) Report(NoGfx, "has no _enemyGfx: it cannot lose body parts");
        return;
    }
    Pool::PoolManager* pools = Pool::PoolManager::Instance();
    newParts_.clear();
    const glm::vec3 origin = transform().position();
    // Evaluated left to right in floats, this is two thirds of the zombie's own scale.
    const glm::vec3 partScale = transform().localScale() * 2.0f / 3.0f;
    for (const std::string_view key : _partIndexs) {
        const auto found = gfx->bodyParts.find(key);
        engine::SkinnedMeshRenderer* renderer = found == gfx->bodyParts.end() ? nullptr : found->second.Get();
        if (!renderer || !renderer->sceneObject().activeSelf()) continue;
        // Hidden before a loose part is requested, so the model loses the part even when no pool
        // can supply one.
        renderer->sceneObject().SetActive(false);
        const int a = engine::Random::Range(-1, 1);
        const int b = engine::Random::Range(1, 2);
        const int c = engine::Random::Range(-1, 1);
        BodyPart* part = pools ? pools->GetObjectItem<BodyPart>(key) : nullptr;
        if (!part) {
            Report(NoBodyPart, "found no body-part pool to break its parts into");
            continue;
        }
        part->SetBodyPart(origin + glm::vec3(a, b, c), partScale);
        if (engine::MeshRenderer* mesh = part->mesh.Get()) FadeTo(*mesh, _destroyColor);
        // The raw pointers serve only the push at the end of this call. The references in
        // severedBodyParts last longer, until the parts go back to their pools.
        newParts_.push_back(part);
        severedBodyParts.emplace_back(*part);
        PartSevered.Raise(*this, key);
    }
    // Only the parts of this hit are pushed; those lying around from earlier hits are left alone.
    AddForceBodyParts(newParts_);
}

// The centre lies 2 below the zombie and new parts appear at least 1 above it, so the blast drives
// them mostly upwards. They start a few units from the centre, well inside the radius of 15.
void EnemyCombatBehaviour::AddForceBodyParts(std::span<BodyPart* const> _parts) const {
    const glm::vec3 centre = transform().position() - PartExplosionOffset;
    for (BodyPart* part : _parts) {
        if (engine::Rigidbody* body = part->rb.Get()) {
            body->AddExplosionForce(PartExplosionForce, centre, PartExplosionRadius, 0.0f, engine::ForceMode::Force);
        }
    }
}

// The walker, animator and main collider are switched off before the body falls apart, so that
// neither walking nor animation moves the bones against the physics. The point matters only for a
// ragdoll death.
void EnemyCombatBehaviour::KillEnemy(const glm::vec3& point) {
    isAlive = false;
    if (EnemyMovement* movement = _movement.Get()) movement->enabled(false);
    EnemyGfx* gfx = _enemyGfx.Get();
    if (engine::Animator* animator = gfx ? gfx->animator.Get() : nullptr) animator->enabled(false);
    if (engine::Collider* body = _mainCollider.Get()) body->enabled(false);
    // A draw of 1 gives a ragdoll that fades as a whole; otherwise the body bursts into whatever
    // parts it still has.
    const bool ragdollDeath = engine::Random::Range(0, 2) == 1;
    if (ragdollDeath) {
        if (Ragdoll* ragdoll = gfx ? gfx->ragdoll.Get() : nullptr) {
            ragdoll->RagdollsOn();
            ragdoll->MakeForceBones(point, BoneForce);
        }
        if (gfx) {
            for (auto& [key, part] : gfx->bodyParts) {
                if (engine::SkinnedMeshRenderer* renderer = part.Get()) FadeTo(*renderer, _destroyColor);
            }
        }
    } else {
        BreakBodyPart(BurstParts);
    }
    // False because a vehicle made this kill, not a tower.
    if (OnDeathEvent.HasListeners()) OnDeathEvent.Raise(*this, false);
    BehaviourExtensions::DoAfterTime(*this, SecondsToPool, [this] { EnemyDestroy(); }, true);
}

// Running fades are cancelled before the colour is set, since a live tween would write its own
// colour over it on the next update.
void EnemyCombatBehaviour::SetDefaultBody() {
    EnemyGfx* gfx = _enemyGfx.Get();
    if (!gfx) {
        Report(NoGfx, "has no _enemyGfx: it cannot show or lose body parts");
        return;
    }
    for (auto& [key, part] : gfx->bodyParts) {
        engine::SkinnedMeshRenderer* renderer = part.Get();
        if (!renderer) continue;
        renderer->sceneObject().SetActive(true);
        engine::Tweens::KillAll(*renderer);
        renderer->SetColor(gfx->_defaultColor);
    }
}

// Each part returns under its own type, and parts destroyed meanwhile are skipped. The list is
// emptied even without a pool manager, so a repeated call does nothing.
void EnemyCombatBehaviour::DestroySeveredParts() {
    if (severedBodyParts.empty()) return;
    Pool::PoolManager* pools = Pool::PoolManager::Instance();
    for (const engine::Ref<BodyPart>& severed : severedBodyParts) {
        BodyPart* part = severed.Get();
        if (part && pools) pools->ReturnComponentObjectToPool<BodyPart>(part->type, *part);
    }
    severedBodyParts.clear();
}

// The dance plays whether the level was won or lost. The animator stays on, unlike after a death,
// while the walker and collider stop. The handler unsubscribes while the event is being raised, so
// the event has to tolerate that.
void EnemyCombatBehaviour::LevelFinished(bool /*succeed*/) {
    StopListeningToLevelFinished();
    if (!isAlive) return;
    EnemyGfx* gfx = _enemyGfx.Get();
    engine::Animator* animator = gfx ? gfx->animator.Get() : nullptr;
    if (animator) animator->SetTrigger(EnemyGfx::DanceTrigger);
    if (EnemyMovement* movement = _movement.Get()) movement->enabled(false);
    if (animator) animator->enabled(true);
    if (engine::Collider* body = _mainCollider.Get()) body->enabled(false);
    isAlive = false;
}

// There is no isAlive test, because zombies that are dead, dancing or at the base must also leave
// with the level.
void EnemyCombatBehaviour::LevelDisposed() {
    StopListeningToLevelDisposed();
    if (engine::Collider* body = _mainCollider.Get()) body->enabled(false);
    isAlive = false;
    if (EnemyMovement* movement = _movement.Get()) movement->enabled(false);
    EnemyGfx* gfx = _enemyGfx.Get();
    if (engine::Animator* animator = gfx ? gfx->animator.Get() : nullptr) animator->enabled(false);
    DestroySeveredParts();
    EnemyDestroy();
}

void EnemyCombatBehaviour::EnemyDestroy() {
    DestroySeveredParts();
    if (engine::SceneObject* effect = _destroyEffect.Get()) effect->SetActive(false);
    // An idle zombie must not hear the next disposal, or it would be sent to the pool a second
    // time.
    StopListeningToLevelDisposed();
    if (Pool::PoolManager* pools = Pool::PoolManager::Instance()) {
        pools->ReturnComponentObjectToPool<EnemyCombatBehaviour>(PoolItemType(), *this);
    } else {
        Report(NoPool, "found no PoolManager to go back to");
    }
    StopListeningToLevelFinished();
}

// Uses the manager remembered at subscription, because Instance() may by now return another one or
// none.
void EnemyCombatBehaviour::StopListeningToLevelFinished() {
    if (GameManager* manager = levelFinishedSource_.Get()) {
        manager->OnLevelFinished.Remove(*this, &EnemyCombatBehaviour::LevelFinished);
    }
    levelFinishedSource_ = nullptr;
}

// The flag pairs one removal with each addition, so callers need not know whether the zombie is
// listening.
void EnemyCombatBehaviour::StopListeningToLevelDisposed() {
    if (!listensToLevelDisposed_) return;
    LevelAdjustor::LevelDisposed.Remove(*this, &EnemyCombatBehaviour::LevelDisposed);
    listensToLevelDisposed_ = false;
}

// Health, isAlive and the severed parts are not described, since OnEnable sets them afresh.
ENGINE_DESCRIBE(EnemyCombatBehaviour, self, fields) {
    fields("type", self.type)("_enemyGfx", self._enemyGfx)("_movement", self._movement)(
        "_mainCollider", self._mainCollider)("_destroyEffect", self._destroyEffect)(
        "_damageEffect", self._damageEffect)("_destroyColor", self._destroyColor)("deathEarn", self.deathEarn)(
        "_baseDamage", self._baseDamage);
}

}  // namespace game
