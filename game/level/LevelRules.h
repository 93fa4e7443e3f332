#pragma once

#include <string>
#include <utility>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"

namespace engine {
class Component;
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

    // Registers a check that `field` (the member `member`) of every T inside a level is set; a
    // prefab of T may leave it to the level that instances it. The problem says `why` it matters.
    template <class T, class Field>
    static bool RequireInLevel(std::string name, Field T::*member, const char* field, std::string why) {
        return engine::AssetValidator::AddCheck<T>(
            std::move(name), [member, field, why = std::move(why)](const T& component,
                                                                   const engine::ValidationContext& context,
                                                                   engine::LoadReport& report) {
                if (InLevel(component) && !(component.*member)) {
                    context.Report(report, component, field, "is not set in the level: " + why);
                }
            });
    }
};

}  // namespace game
