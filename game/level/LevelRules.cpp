/*
 * Registers the validator's checks of the level flow during static initialisation and implements
 * them. A check reads the component it is given, or the scenes of the context, and reports each
 * problem with the component concerned, carrying on after the first. Several checks mirror what
 * LevelPick and GameManager do at run time with empty lists, missing references or odd numbers, so
 * a change of behaviour there may need a change here.
 */
#include "game/level/LevelRules.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "game/level/GameManager.h"
#include "game/level/LevelGameController.h"
#include "game/level/LevelPassBehaviour.h"
#include "game/level/LevelUIManager.h"
#include "game/level/TowerScript.h"
#include "game/runtime/ValidationTrees.h"

namespace game {

namespace {

using TemplateList = std::vector<engine::Ref<LevelBehaviour>>;

// These paths join the names given in ENGINE_DESCRIBE of LevelGameController and in the fields of
// LevelListAdjustor. A field renamed there must be renamed here too, or the problems would point
// at a field that does not exist.
const std::string OrderedField = "_levelController._levelsOrdered";
const std::string SecondaryField = "_levelController._secondaryLevels";

// Index 2 of the ordered list gives "_levelController._levelsOrdered[2]".
std::string Entry(const std::string& list, std::size_t index) { return list + "[" + std::to_string(index) + "]"; }

// Shared by both lists; whatIsLost is called only for an entry that is not set, to say which level
// suffers from it.
void CheckEntries(const LevelGameController& controller, const TemplateList& list, const std::string& field,
                  const std::function<std::string(std::size_t)>& whatIsLost, const engine::ValidationContext& context,
                  engine::LoadReport& report) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LevelBehaviour* level = list[i].Get();
        if (!level) {
            context.Report(report, controller, Entry(field, i), "is not set: " + whatIsLost(i) + " cannot be built");
        } else if (!ValidationTrees::IsPrefabRoot(level->sceneObject(), context)) {
            // A level is a clone of its template's whole tree, made through the template's
            // LevelBehaviour: an object of a scene would play as a level of its own, a part of a
            // prefab would make a level of that part alone.
            context.Report(report, controller, Entry(field, i),
                           "refers to the LevelBehaviour of '" + level->sceneObject().name() +
                               "', which is not the root of a prefab: levels are cloned from prefab files whose "
                               "root carries the LevelBehaviour");
        }
    }
}

// The initialiser exists for its side effects, and nothing reads the constant. The calls run from
// left to right, and one that returned false would keep those after it from registering, so a new
// rule joins the chain with && like the others.
[[maybe_unused]] const bool levelRulesRegistered =
    engine::AssetValidator::AddCheck<LevelGameController>("level lists can build every level",
                                                          &LevelRules::CheckLevelLists) &&
    engine::AssetValidator::AddRule("one level-flow controller per scene", &LevelRules::CheckOneControllerPerScene) &&
    engine::AssetValidator::RequireFields<GameManager>({"_coinContainer", "_goldContainer", "_uIManager", "_levelBehaviour"}) &&
    engine::AssetValidator::AddCheck<GameManager>("starting coins and idle prizes can be paid",
                                                  &LevelRules::CheckGameManager) &&
    LevelRules::RequireInLevel("a level's base knows its level", &TowerScript::_levelBehaviour, "_levelBehaviour",
                               "zombies reaching the base would never lose the level") &&
    engine::AssetValidator::RequireFields<LevelPassBehaviour>({"_levelBehaviour"}) &&
    // Every screen the level switches, and what ends the level from them.
    engine::AssetValidator::RequireFields<LevelUIManager>(
        {"StartScreen", "GameScreen", "WinScreen", "FailScreen", "UpgradeScreen", "_levelText", "_coinContainer",
         "_gemContainer", "_gemEndScreenPos", "_nextButton", "_retryButton"}) &&
    engine::AssetValidator::AddCheck<LevelUIManager>("a level's screens know their level",
                                                     &LevelRules::CheckScreensInLevel);

}  // namespace

void LevelRules::CheckLevelLists(const LevelGameController& controller, const engine::ValidationContext& context,
                                 engine::LoadReport& report) {
    // Reading only; the controller offers its adjustor for play, not as const.
    const LevelController_LevelBehaviour& adjustor = controller.LevelController();
    // Neither an empty list nor a bad entry ends the check, so one run can report problems of both
    // lists.
    const TemplateList& ordered = adjustor._levelsOrdered;
    const TemplateList& secondary = adjustor._secondaryLevels;
    if (ordered.empty()) {
        context.Report(report, controller, OrderedField, "is empty: level 1 has no template to be built from");
    }
    // LevelPick serves levels 1 to 3 from three ordered templates and turns to the secondary list
    // from level 4, where an empty list gives no template at all. The message computes that first
    // level as 3 + 1.
    if (secondary.empty()) {
        context.Report(report, controller, SecondaryField,
                       "is empty: the levels after the ordered ones (from level " +
                           std::to_string(ordered.size() + 1) + " on) have no template to be drawn from");
    }
    // LevelPick reads the ordered list at level - 1, so entry i belongs to level i + 1: an empty
    // entry 2 is reported as level 3.
    CheckEntries(
        controller, ordered, OrderedField, [](std::size_t i) { return "level " + std::to_string(i + 1); }, context,
        report);
    // A secondary entry belongs to no fixed level, since the draw depends on the level number, so
    // the text names none.
    CheckEntries(
        controller, secondary, SecondaryField, [](std::size_t) { return std::string("a level drawn to it"); }, context,
        report);
}

void LevelRules::CheckOneControllerPerScene(const engine::ValidationContext& context, engine::LoadReport& report) {
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        // The rule is about controllers that would run side by side in one scene, so the other
        // groups are passed over.
        if (!group.isScene) continue;
        const std::vector<LevelGameController*> controllers = ValidationTrees::ComponentsIn<LevelGameController>(group);
        // Starts at 1 because the first controller found is the accepted one: three in a scene
        // give two problems, each reported on an extra controller. With none or one the loop does
        // not run.
        for (std::size_t i = 1; i < controllers.size(); ++i) {
            context.Report(report, *controllers[i], {},
                           "a second LevelGameController in this scene: each would build and run a level of its own");
        }
    }
}

bool LevelRules::InLevel(const engine::Component& component) {
    // Looks at the top object alone: the component may sit at any depth below it, but a
    // LevelBehaviour lower in the tree does not make the tree a level.
    return ValidationTrees::TopOf(component.sceneObject()).GetComponent<LevelBehaviour>() != nullptr;
}

void LevelRules::CheckScreensInLevel(const LevelUIManager& screens, const engine::ValidationContext& context,
                                     engine::LoadReport& report) {
    // A screens prefab leaves these to the level that instances it.
    if (!InLevel(screens)) return;
    // Reports and goes on, so a level with several references missing gets a problem for each of
    // them in one run.
    const auto require = [&](bool set, const char* field, const char* why) {
        if (!set) context.Report(report, screens, field, std::string("is not set in the level: ") + why);
    };
    require(static_cast<bool>(screens.StatsScreen), "StatsScreen", "the statistics never show");
    require(static_cast<bool>(screens._levelBehaviour), "_levelBehaviour", "play could never start the level");
    require(static_cast<bool>(screens._levelPassBehaviour), "_levelPassBehaviour",
            "next and retry could never end the level");
    require(static_cast<bool>(screens._statsManager), "_statsManager",
            "the statistics never count, and next and retry never show");
}

void LevelRules::CheckGameManager(const GameManager& manager, const engine::ValidationContext& context,
                                  engine::LoadReport& report) {
    // Without the list StartingCoins returns 0, so the level would start with no coins and no
    // other sign of the cause. With _autoPrice off the amount comes from _levelStartCoin and the
    // list may stay empty.
    if (manager._autoPrice && !manager._carPriceList) {
        context.Report(report, manager, "_carPriceList",
                       "is not set: with _autoPrice the starting coins are twice a vehicle's price from this list");
    }
    // A payment at second 30 with a cool-down of 10 makes the next one due at 40. With 0 or less
    // the next one is due at once, so every later step would pay; zero is therefore reported as
    // well as negative values.
    if (manager._prizeCoolDown <= 0.0f) {
        context.Report(report, manager, "_prizeCoolDown",
                       "is " + std::to_string(manager._prizeCoolDown) +
                           ": the idle prize would be paid at every physics step");
    }
}

}  // namespace game
