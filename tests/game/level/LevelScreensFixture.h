/*
 * Builds a complete level template in code and gives tests the means to drive the level that runs
 * from it. The constructor fills the currency and price models and wires them into the template;
 * Begin then hands the template to a controller and steps the world. From there on the helpers
 * look things up in the controller's current level, not in the template. They dereference what
 * they find, so a level must be in play and the name must exist. References taken from a level
 * should be fetched again after next or retry, which put another level in its place.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/PriceListModel.h"
#include "game/level/GameManager.h"
#include "game/level/LevelPassBehaviour.h"
#include "game/level/LevelUIManager.h"
#include "game/level/TowerScript.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatsAnimation.h"
#include "game/stats/StatsManager.h"
#include "game/CoinCounter.h"

namespace level_test {

// A level template built in code with everything that decides its outcome and shows its screens:
// the game manager, the screens and their buttons, the base, the statistics rows (kills, merges,
// purchases, in that order) and the coin and gem counters.
class LevelScreensFixture : public LevelFixture {
protected:
    static constexpr int StartCoins = 40;

    LevelScreensFixture() {
        coin->_id = "Coin";
        gem->_id = "Gem";
        // The prices name their currency by the same id that was given to the coin model above.
        carPrices->_priceList.cost = {{"Coin", {}, 10}, {"Coin", {}, 50}, {"Coin", {}, 150}};
        // Comes last because the template is wired to the three models filled in above.
        level = &BuildTemplate("Level");
    }

    // The active flag set here is the state in which a level built from the template starts, so
    // screens that must wait their turn are created inactive.
    engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent, bool active = true) {
        auto& object = world.templates().CreateObject(name, &parent.transform());
        object.SetActive(active);
        return object;
    }
    engine::Text& TextChild(const std::string& name, engine::SceneObject& parent) {
        return Child(name, parent).AddComponent<engine::Text>();
    }
    game::CurrencyContainer& Counter(const std::string& name, engine::SceneObject& parent, game::CollectableModel& kind) {
        return test_support::MakeCounter(Child(name, parent), kind);
    }

    game::LevelBehaviour& BuildTemplate(const std::string& name) {
        auto& root = world.templates().CreateObject(name);
        // The components of the root are added before the children, because the buttons, rows and
        // base below need references to them.
        auto& levelBehaviour = root.AddComponent<game::LevelBehaviour>();
        auto& screens = root.AddComponent<game::LevelUIManager>();
        auto& manager = root.AddComponent<game::GameManager>();
        auto& pass = root.AddComponent<game::LevelPassBehaviour>();
        auto& stats = root.AddComponent<game::StatsManager>();

        auto& coins = Counter("Coins", root, *coin);
        auto& gems = Counter("Gems", root, *gem);
        gems._clearOnLevel = true;

        auto& start = Child("StartScreen", root);
        auto& play = Child("PlayButton", start).AddComponent<engine::Button>();
        // The listener is bound by method name, so "Play" has to match the name that
        // LevelUIManager answers to. The button passes itself as the argument, which lets the
        // handler grey it.
        play.onClick.BoundListeners().push_back({engine::Ref<engine::Object>(&screens), "Play", engine::RefBase(&play)});
        auto& game = Child("GameScreen", root, false);
        auto& win = Child("WinScreen", root, false);
        // Inactive in its own right, not just through WinScreen, so that it can appear later than
        // the screen around it.
        auto& next = Child("NextButton", win, false);
        auto& nextButton = next.AddComponent<engine::Button>();
        nextButton.onClick.BoundListeners().push_back(
            {engine::Ref<engine::Object>(&screens), "LevelNextButton", engine::RefBase(&nextButton)});
        auto& fail = Child("FailScreen", root, false);
        auto& retry = Child("RetryButton", fail, false);
        auto& retryButton = retry.AddComponent<engine::Button>();
        retryButton.onClick.BoundListeners().push_back(
            {engine::Ref<engine::Object>(&screens), "LevelRetryButton", engine::RefBase(&retryButton)});
        auto& upgrade = Child("UpgradeScreen", root, false);
        auto& statsScreen = Child("StatsScreen", root, false);
        auto& animation = statsScreen.AddComponent<game::StatsAnimation>();
        // The animation and the statistics manager refer to each other, so both must exist before
        // either link is made.
        animation._statsManager = stats;
        for (game::StatType type : {game::StatType::Killed_Enemies, game::StatType::Merged_Vehicles,
                                    game::StatType::Purchased_Vehicles}) {
            // The number of the statistic keeps the row names apart, giving each of the three rows
            // an object name of its own.
            auto& row = Child("Row" + std::to_string(static_cast<int>(type)), statsScreen);
            auto& item = row.AddComponent<game::StatItem>();
            item._itemName = TextChild("Name", row);
            item._valueText = TextChild("Value", row);
            stats.statItems[type] = item;
        }
        stats._currencyContainer = coins;
        stats._statsAnimation = animation;
        auto& gemEnd = Child("GemEnd", root);
        // The place and size the gem counter must reach after a win; the screen tests compare
        // against 500, 900 and 1.5.
        gemEnd.transform().position({500.0f, 900.0f, 0.0f});
        gemEnd.transform().localScale(glm::vec3(1.5f));

        screens.StartScreen = start;
        screens.GameScreen = game;
        screens.WinScreen = win;
        screens.FailScreen = fail;
        screens.UpgradeScreen = upgrade;
        screens.StatsScreen = statsScreen;
        screens._levelText = TextChild("LevelText", root);
        screens._coinContainer = coins.transform();
        screens._gemContainer = gems.transform();
        screens._gemEndScreenPos = gemEnd.transform();
        screens._levelBehaviour = levelBehaviour;
        screens._levelPassBehaviour = pass;
        screens._statsManager = stats;
        screens._nextButton = next;
        screens._retryButton = retry;
        // Levels 1 and 2 leave the upgrade screen as the template has it, and level 3 is the first
        // to show it.
        screens._minUpgradeLevel = 3;

        manager._levelStartCoin = StartCoins;
        manager._carPriceList = *carPrices;
        manager._coinContainer = coins;
        manager._goldContainer = gems;
        // Must stay above zero, or the idle prize would be paid at every physics step.
        manager._prizeCoolDown = 10.0f;
        manager._prize = 5;
        manager._uIManager = screens;
        manager._levelBehaviour = levelBehaviour;
        pass._levelBehaviour = levelBehaviour;

        // The base sits on a child of its own and needs its own link to the level, without which
        // damage to it could not lose the level.
        Child("Base", root).AddComponent<game::TowerScript>()._levelBehaviour = levelBehaviour;
        return levelBehaviour;
    }

    // Builds the controller over the template and lets the first level see its first frame.
    game::LevelGameController& Begin() {
        // Repeats one template so that a test can start as far on as level 12 and still be on the
        // ordered list. Stored progress has to be set before this runs.
        auto& made = MakeController({level, level, level, level, level, level, level, level, level, level, level,
                                     level, level, level});
        world.Step();
        return made;
    }

    game::LevelBehaviour& Current() { return *controller().CurrentLevel(); }
    game::LevelGameController& controller() { return *game::LevelGameController::Instance(); }
    template <class T>
    T& InLevel() {
        return *Current().sceneObject().GetComponentInChildren<T>(true);
    }
    engine::SceneObject& Screen(const std::string& name) { return *Find(Current().sceneObject(), name); }
    // Searches depth first, a parent before its children, and gives null when nothing matches. It
    // ignores the active flag, so hidden screens are found too. Of several equal names the first
    // wins: "Value" exists in each statistics row, so Row is the way to a particular one.
    static engine::SceneObject* Find(engine::SceneObject& root, const std::string& name) {
        if (root.name() == name) return &root;
        for (engine::Transform* child : root.transform().children()) {
            if (engine::SceneObject* found = Find(child->sceneObject(), name)) return found;
        }
        return nullptr;
    }
    engine::Button& ButtonOf(const std::string& name) { return *Screen(name).GetComponent<engine::Button>(); }
    game::CurrencyContainer& Coins() { return *Screen("Coins").GetComponent<game::CurrencyContainer>(); }
    game::StatItem& Row(game::StatType type) { return *InLevel<game::StatsManager>().statItems.Find(type); }

    void PressPlay() { ButtonOf("PlayButton").Click(); }
    // Loses the level in play, waits for the lose screen and presses retry: a fresh copy of the
    // level waits at its start.
    void LoseAndRetry() {
        InLevel<game::GameManager>().Lose();
        // Leaves time for the reward to be counted, since the retry button stays hidden until
        // then.
        world.StepFrames(200);
        ButtonOf("RetryButton").Click();
        // Gives the old level time to go and the new one time to be built and started.
        world.StepFrames(3);
    }

    // The fixture owns the models, and the template and its copies merely refer to them.
    std::unique_ptr<game::CollectableModel> coin = std::make_unique<game::CollectableModel>();
    std::unique_ptr<game::CollectableModel> gem = std::make_unique<game::CollectableModel>();
    std::unique_ptr<game::PriceListModel> carPrices = std::make_unique<game::PriceListModel>();
    // Points at the template, not at the level in play. A change made through it before Begin
    // shows up in the level that is built.
    game::LevelBehaviour* level = nullptr;
};

}  // namespace level_test
