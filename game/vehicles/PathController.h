#pragma once

#include <map>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/path/Path.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

class GridBox;

// Lane entry cell -> the lane's path. Keys are objects, ordered by identity.
using GridBoxPathDict = std::map<engine::Ref<GridBox>, engine::Ref<engine::Path>>;
// Enemy spawn point -> the path its enemies follow.
using TransformPathDict = std::map<engine::Ref<engine::Transform>, engine::Ref<engine::Path>>;

// The one place that says which path belongs to a lane or to a spawn point.
class PathController : public SingletonBehaviour<PathController> {
public:
    GridBoxPathDict _linePaths;
    TransformPathDict _spawnPointPaths;

    // The path of the lane whose entry cell is `_gameLine`; none for a cell the map lacks.
    engine::Path* GetPath(const GridBox* _gameLine) const;
    // The path of enemies from `_spawnPoint`; none for a spawn point the map lacks.
    engine::Path* GetPath(const engine::Transform* _spawnPoint) const;

    ENGINE_FIELDS;
};

}  // namespace game
