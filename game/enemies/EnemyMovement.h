#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/path/Path.h"
#include "engine/scene/Animator.h"

namespace game {

class EnemyCombatBehaviour;

// A zombie's walker. Enabled with a path, it walks from where it stands to the nearest point of the
// path, turns along it and then follows it at a steady speed, one advance per physics step, on its
// own sideways shift. It moves the zombie itself, without a path cart.
class EnemyMovement : public engine::Behaviour {
public:
    static constexpr float TurnSeconds = 0.2f;
    static constexpr float WalkInSpeedFactor = 2.0f;
    // The animation plays at speed 1 for a walking speed of 10.
    static constexpr float AnimationSpeedDivisor = 10.0f;
    static constexpr float SlowAnimationSpeedDivisor = 20.0f;
    static constexpr float SlowSpeedDivisor = 3.0f;

    // What a physics step reads comes first, together.
    bool _onPath = false;
    float m_Position = 0.0f;
    float m_Speed = 0.0f;
    // The units of m_Position and m_Speed; zombie templates use Distance.
    engine::PathUnits m_PositionUnits = engine::PathUnits::Distance;
    engine::Ref<engine::Path> m_Path;
    glm::vec3 _pathOffSet{0.0f};

private:
    engine::Path::Cursor pathCursor_;

public:
    engine::Ref<EnemyCombatBehaviour> _combatBehaviour;
    engine::Ref<engine::Animator> _animator;
    // Path distance per second.
    float _speed = 0.0f;

    // Slower steps after a hit that broke its legs.
    void SetSlow();

    bool OnPath() const { return _onPath; }
    float PosOnPath() const { return posOnPath; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    ENGINE_FIELDS;

private:
    void SetCartPosition(float distanceAlongPath);
    void Turn();
    void EnterPath();

    // The entry point on the path, in its native units, and the direction to face there.
    float posOnPath = 0.0f;
    glm::quat _direction{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
