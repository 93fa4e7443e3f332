#pragma once

namespace engine {
class Component;
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class GameManager;
class LevelGameController;
class LevelUIManager;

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
    // Starting coins from a price list need the list; an idle prize needs a cool-down above zero.
    static void CheckGameManager(const GameManager& manager, const engine::ValidationContext& context,
                                 engine::LoadReport& report);
    // Inside a level (a tree whose root is a LevelBehaviour), the screens are tied to that level,
    // its pass behaviour, its statistics and its statistics screen.
    static void CheckScreensInLevel(const LevelUIManager& screens, const engine::ValidationContext& context,
                                    engine::LoadReport& report);
    // True for a component in a tree whose root carries a LevelBehaviour.
    static bool InLevel(const engine::Component& component);
};

}  // namespace game
