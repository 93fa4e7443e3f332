/*
 * Answers path lookups by lane cell or spawn point through one shared template, with null for no
 * match.
 */
#include "game/vehicles/PathController.h"

#include "engine/core/TypeOf.h"
#include "game/board/GridBox.h"

namespace game {

ENGINE_REGISTER_TYPE(PathController);

namespace {
template <class Map, class Key>
engine::Path* Find(const Map& paths, const Key* key) {
    // A missing key must not match an entry whose key object has gone.
    if (!key) return nullptr;
    // The maps are keyed by Ref, so the plain pointer is wrapped for the search. A found entry
    // whose path is unset also gives null.
    const auto entry = paths.find(engine::Ref<Key>(key));
    return entry == paths.end() ? nullptr : entry->second.Get();
}
}  // namespace

engine::Path* PathController::GetPath(const GridBox* _gameLine) const { return Find(_linePaths, _gameLine); }

engine::Path* PathController::GetPath(const engine::Transform* _spawnPoint) const {
    return Find(_spawnPointPaths, _spawnPoint);
}

ENGINE_DESCRIBE(PathController, self, fields) {
    fields("_linePaths", self._linePaths)("_spawnPointPaths", self._spawnPointPaths);
}

}  // namespace game
