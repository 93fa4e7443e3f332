#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/board/Entity.h"
#include "engine/log/OnceReporter.h"

namespace engine {
class Collider;
class WorldText;
}  // namespace engine

namespace game {

class Vehicle_MovementOnLine;

// A board entity with a body that can leave the board. On the board it shows its level and its
// collider is a trigger; dropped on a lane it enters crush mode: it turns down the lane, becomes a
// solid object tagged "Vehicle" and its lane run drives it along the lane's path. However it
// leaves play it resets itself and goes back to its pool.
class Entity_Vehicle : public Entity {
public:
    static constexpr const char* VehicleTag = "Vehicle";
    static constexpr const char* PooledTag = "Untagged";

    // The visible model, a child of the vehicle.
    engine::Ref<engine::Transform> _gfx;
    // Captured at each set-up and restored on removal.
    glm::quat _gfxDefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _transformDefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Disabled on the template; crush mode enables it.
    engine::Ref<Vehicle_MovementOnLine> _lineMovement;
    // A trigger on the board, solid on the lane.
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::WorldText> _levelText;
    // The model's scale on the board.
    glm::vec3 _defaultScale{1.0f};

    // For traces and tools (the game does not listen): a vehicle dropped on a lane starting its run,
    // and a vehicle that went back to its pool coming out of it again.
    static inline engine::Event<Entity_Vehicle&> LaneRunStarted;
    static inline engine::Event<Entity_Vehicle&> Reused;

    // The level of the vehicle's merge data; 0 without one.
    int Level() const;

    // The board set-up, run whenever the vehicle is enabled.
    void SetVehicle();
    // Switches the merge controller, movement controller and input controller together.
    void MergeAndMovement(bool activate);
    // Starts the lane run; the vehicle already stands on the lane's entry cell.
    void StartCrushMode();
    // Resets the vehicle and gives it back to the pool named after its type.
    void DestroyEntity() override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    void OnLevelDisposed();

    enum Problem : unsigned { NoPool = 1, NoMergeData = 2, NoCell = 4 };
    engine::OnceReporter problems_;
    bool backInPool_ = false;
};

}  // namespace game
