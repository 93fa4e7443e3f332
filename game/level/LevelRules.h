#pragma once

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class LevelGameController;

// The data rules of the level flow, checked by `crushlane validate`: the level-flow controller must
// be able to build every level the player can reach, from the first one to those drawn after the
// ordered list. Registered with the validator from LevelRules.cpp.
class LevelRules {
public:
    // The template lists: an ordered list that is not empty, a secondary list for the levels after
    // it, no empty entries, and every template a prefab whose root carries the LevelBehaviour.
    static void CheckLevelLists(const LevelGameController& controller, const engine::ValidationContext& context,
                                engine::LoadReport& report);
    // One level-flow controller per scene: a second one would build a second level beside the first.
    static void CheckOneControllerPerScene(const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game
