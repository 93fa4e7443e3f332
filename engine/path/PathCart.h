#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/path/Path.h"

namespace engine {

// Moves its object along a path: each frame, while enabled, the position advances by speed times
// the frame's game time, is clamped to the ends of an open path (the cart stops at the end and
// stays there) or wrapped round a looped one, and the object is placed at the path's world
// position and orientation there. Without a path the cart does nothing.
//
// Fields: path; position and speed, both in positionUnits (distance by default; a negative speed
// drives towards the start); positionUnits.
class PathCart final : public Behaviour {
public:
    Ref<Path> path;
    float position = 0.0f;
    float speed = 0.0f;
    PathUnits positionUnits = PathUnits::Distance;

    ENGINE_FIELDS;
    void OnUpdate() override;

    // Sets the position (standardized on the path) and places the object there at once.
    void SetPosition(float newPosition);

private:
    void PlaceOnPath(const Path& onPath);

    Path::Cursor cursor_;
};

}  // namespace engine
