/*
 * Moves a zombie in two phases: tweens bring it to its entry point and turn it, then physics steps
 * carry it along the path. Completing one tween starts the next stage, and _onPath stays false
 * until EnterPath. The path must be set before enabling, because disabling clears it.
 */
#include "game/enemies/EnemyMovement.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyCombatBehaviour.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemyMovement);

namespace {

constexpr float AheadOnPath = 0.1f;
constexpr int SamplesPerSegment = 4;

// The rotation whose forward (+z) points along `direction` in the horizontal plane; none for a
// direction without a horizontal part.
bool FacingAlong(glm::vec3 direction, glm::quat& rotation) {
    direction.y = 0.0f;
    // The limit applies to the squared length, so it rejects vectors shorter than about 0.000001,
    // which cannot be normalised reliably.
    if (glm::dot(direction, direction) < 1e-12f) return false;
    rotation = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
    return true;
}

}  // namespace

void EnemyMovement::OnEnable() {
    const EnemyCombatBehaviour* combat = _combatBehaviour.Get();
    if (combat && !combat->isAlive) return;
    _onPath = false;
    if (engine::Animator* animator = _animator.Get()) animator->speed(_speed / AnimationSpeedDivisor);
    const float r = engine::Random::Range(-1.0f, 1.0f);
    _pathOffSet = glm::vec3(r, 0.0f, 0.0f);
    const engine::Path* path = m_Path.Get();
    if (!path) return;

    engine::Transform& body = transform();
    const glm::vec3 here = body.position();
    posOnPath = path->FindClosestPoint(here, 0, -1, SamplesPerSegment);
    const float ahead = posOnPath + AheadOnPath;
    const glm::vec3 entry = path->EvaluatePosition(posOnPath);
    const glm::vec3 next = path->EvaluatePosition(ahead);
    // The same sideways shift goes into _pathOffSet, so the zombie does not jump sideways when
    // path following takes over. It keeps its own height on the way in.
    const glm::vec3 target(entry.x + r, here.y, entry.z);
    if (!FacingAlong(next - entry, _direction)) _direction = body.rotation();
    if (glm::quat towards; FacingAlong(target - here, towards)) body.rotation(towards);
    engine::Tweens::MoveAtSpeed(body, target, WalkInSpeedFactor * _speed).OnComplete([this] { Turn(); });
}

void EnemyMovement::Turn() {
    engine::Tweens::RotateTo(transform(), _direction, TurnSeconds).OnComplete([this] { EnterPath(); });
}

void EnemyMovement::EnterPath() {
    const engine::Path* path = m_Path.Get();
    if (!path) return;
    // Turns the native position into a fraction of the path and then into a distance: 0.25 of a
    // path 40 long is 10.
    m_Position = path->FromNativeUnits(posOnPath, engine::PathUnits::Normalized) * path->Length();
    _onPath = true;
    m_Speed = _speed;
}

void EnemyMovement::OnPhysicsStep() {
    // At speed 10 and a step of 0.02 seconds this advances 0.2.
    if (_onPath) SetCartPosition(m_Position + m_Speed * engine::Time::fixedDeltaTime());
}

void EnemyMovement::SetCartPosition(float distanceAlongPath) {
    const engine::Path* path = m_Path.Get();
    if (!path) return;
    m_Position = distanceAlongPath;
    const engine::Path::Placement placement = path->Advance(m_Position, m_PositionUnits, pathCursor_);
    transform().SetPositionAndRotation(placement.position + _pathOffSet, placement.rotation);
}

// Speed falls to a third but the animation only to half: a _speed of 9 gives 3 along the path and
// animation speed 0.45 instead of 0.9.
void EnemyMovement::SetSlow() {
    if (engine::Animator* animator = _animator.Get()) animator->speed(_speed / SlowAnimationSpeedDivisor);
    m_Speed = _speed / SlowSpeedDivisor;
}

void EnemyMovement::OnDisable() {
    // A tween left running would keep moving the disabled zombie and then call Turn or EnterPath.
    engine::Tweens::KillAll(transform());
    m_Path = nullptr;
    m_Position = 0.0f;
    _onPath = false;
}

ENGINE_DESCRIBE(EnemyMovement, self, fields) {
    fields("_combatBehaviour", self._combatBehaviour)("_animator", self._animator)("_speed", self._speed)(
        "m_PositionUnits", self.m_PositionUnits);
}

}  // namespace game
