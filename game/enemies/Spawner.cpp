#include "game/enemies/Spawner.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace game {

ENGINE_REGISTER_TYPE(Spawner);

void Spawner::OnUpdate() {
    const float now = engine::Time::timeSinceLevelLoad();
    if (now <= _nextSpawn) return;
    _nextSpawn = now + _coolDown;
    const engine::SceneObject* original = enemy.Get();
    if (_lines.empty() || !original) return;
    const int pick = engine::Random::Range(0, static_cast<int>(_lines.size()));
    const engine::SceneObject* line = _lines[static_cast<std::size_t>(pick)].Get();
    if (!line) return;
    engine::Instantiate(*original, line->transform().position(), line->transform().rotation());
}

ENGINE_DESCRIBE(Spawner, self, fields) {
    fields("_lines", self._lines)("enemy", self.enemy)("_coolDown", self._coolDown);
}

}  // namespace game
