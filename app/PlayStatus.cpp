/*
 * Turns the state of a running world into text rows for the inspector, each with a group, a label
 * and a value. Fill appends to the caller's list and never clears it, so the caller decides what
 * comes before. Level and time rows are added on every call, pool rows when the scene holds a pool
 * manager.
 */
#include "app/PlayStatus.h"

#include <cstdio>
#include <string>

#include "engine/time/World.h"
#include "game/board/Entity.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelGameController.h"
#include "game/level/LevelState.h"
#include "game/pool/ComponentPool.h"
#include "game/pool/PoolManager.h"
#include "game/pool/SceneObjectPool.h"

namespace crushlane {

namespace {

std::string Number(double value) {
    // snprintf cuts the text to the 31 characters that fit before the terminator, so a huge value
    // is shortened and never overruns the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string OutOf(std::size_t out, std::size_t idle) {
    return std::to_string(out) + " in use, " + std::to_string(idle) + " idle";
}

}  // namespace

void PlayStatus::Fill(engine::World& world, std::vector<render::StatusLine>& lines) {
    // This is the stored level number, 1 when none is stored, and it is shown even while no level
    // is being played.
    lines.push_back({"Level", "level", std::to_string(world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1))});
    const auto* controller = world.scene().FindFirst<game::LevelGameController>();
    // A missing controller and a controller without a current level both end up as "no level".
    const game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (level) {
        lines.push_back({"Level", "playing", level->name()});
        lines.push_back({"Level", "state", std::string(EngineEnumInfo(level->levelState).NameOf(static_cast<int>(level->levelState)))});
        lines.push_back({"Level", "started / completed",
                         std::string(level->HasStarted() ? "yes" : "no") + " / " + (level->HasCompleted() ? "yes" : "no")});
    } else {
        lines.push_back({"Level", "playing", "no level"});
    }
    const engine::Clock& clock = world.clock();
    lines.push_back({"Time", "game time", Number(clock.time) + " s"});
    lines.push_back({"Time", "time scale", Number(clock.timeScale)});
    lines.push_back({"Time", "frame", std::to_string(clock.frameCount)});

    const auto* pools = world.scene().FindFirst<game::Pool::PoolManager>();
    if (!pools) return;
    for (const auto& [name, pool] : pools->EntityItemPools()) {
        // Counts can be read only through the concrete pool type, so a pool of something other
        // than Entity fails the cast and is listed as "pooled".
        const auto* entities = dynamic_cast<const game::Pool::ComponentPool<game::Entity>*>(pool.get());
        lines.push_back({"Pools", name,
                         entities ? OutOf(entities->ActiveObjects().size(), entities->DeactiveObjects().size()) : "pooled"});
    }
    for (const auto& [name, pool] : pools->SceneObjectPools()) {
        lines.push_back({"Pools", name, OutOf(pool->ActiveObjects().size(), pool->DeactiveObjects().size())});
    }
}

}  // namespace crushlane
