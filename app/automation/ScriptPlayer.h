#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/automation/InputScript.h"
#include "engine/time/WorldSystem.h"

namespace engine {
class PointerScript;
}

namespace crushlane {

// Plays an input script through the engine's PointerScript, so that every action reaches the game
// through the same pointer a player's finger moves. Each action starts once the one before it is
// over; its points are found then, so that an action may name an object that a level made in the
// meantime. An action that cannot be carried out stops the script with its line in the message.
class ScriptPlayer final : public engine::WorldSystem {
public:
    // Adds the player after the world's pointer script (which it adds if needed), so that at the
    // end of each frame the pointer script has moved on before the next action is queued.
    static ScriptPlayer& Add(engine::World& world, InputScript script);
    ScriptPlayer(engine::World& world, engine::PointerScript& pointer, InputScript script);

    // Queues the first actions; called once before the first frame.
    void Begin() { Advance(); }
    bool Failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool IsDone() const;

    void AfterRemoval(engine::World& world) override;

private:
    void Advance();
    bool Run(const ScriptAction& action);
    std::optional<glm::vec2> ScreenPointOf(const ScriptPoint& point, const ScriptAction& action);
    std::optional<glm::vec2> ButtonPoint(const ScriptAction& action);
    void Fail(const ScriptAction& action, const std::string& why);

    engine::World& world_;
    engine::PointerScript& pointer_;
    InputScript script_;
    std::size_t next_ = 0;
    std::string error_;
};

}  // namespace crushlane
