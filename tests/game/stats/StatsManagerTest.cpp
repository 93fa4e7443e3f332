/*
 * Checks what a StatsManager authored in a level template does once the level is cloned: its rows
 * are labelled and zeroed, keep their order, and count by type. Rows go into the template first,
 * through AddRow or AddAllRows, and Clone then makes the copy that the assertions read. A row
 * added after Clone would be in the template only. The last test skips the template and works on a
 * lone row in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "engine/ui/Text.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatsManager.h"

namespace {

using game::StatItem;
using game::StatsManager;
using game::StatType;

// A level template with a statistics manager and its rows, cloned as the game clones levels.
class Statistics : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& levelTemplate = world.templates().CreateObject("Level");
    StatsManager& templateManager = levelTemplate.AddComponent<StatsManager>();

    // Puts a row with its two child texts under the level and enters it in the manager's map under
    // the given type. The texts start as "label" and "12", which no test expects afterwards, so a
    // copy showing the right label and "0" proves that creation wrote them.
    StatItem& AddRow(StatType type, const std::string& name) {
        engine::SceneObject& row = world.templates().CreateObject(name, &levelTemplate.transform());
        auto& item = row.AddComponent<StatItem>();
        item._itemName = world.templates().CreateObject("Name", &row.transform()).AddComponent<engine::Text>();
        item._valueText = world.templates().CreateObject("Value", &row.transform()).AddComponent<engine::Text>();
        item._itemName->text("label");
        item._valueText->text("12");
        templateManager.statItems[type] = item;
        return item;
    }
    void AddAllRows() {
        AddRow(StatType::Purchased_Vehicles, "Bought");
        AddRow(StatType::Killed_Enemies, "Killed");
        AddRow(StatType::Merged_Vehicles, "Merged");
    }
    StatsManager& Clone() { return engine::Instantiate(templateManager); }
    // The type must have been added beforehand, because the result of Find is dereferenced
    // directly.
    static StatItem& Row(StatsManager& manager, StatType type) { return *manager.statItems.Find(type); }
    // The numbers come in the map's iteration order, so they line up with the order in which the
    // rows were added.
    static std::vector<int> Counters(StatsManager& manager) {
        std::vector<int> counters;
        for (const auto& [type, item] : manager.statItems) counters.push_back(item->counter);
        return counters;
    }
};

TEST_F(Statistics, ACreatedLevelLabelsEveryRowAndShowsZero) {
    AddAllRows();
    Row(templateManager, StatType::Killed_Enemies).counter = 4;  // never shown at creation
    StatsManager& manager = Clone();
    const std::vector<std::pair<StatType, std::string>> labels{{StatType::Purchased_Vehicles, "Purchased Vehicles"},
                                                               {StatType::Killed_Enemies, "Killed Enemies"},
                                                               {StatType::Merged_Vehicles, "Merged Vehicles"}};
    for (const auto& [type, label] : labels) {
        StatItem& row = Row(manager, type);
        // A copied map that still pointed at the template's rows would fail here.
        EXPECT_FALSE(row.sceneObject().IsTemplate());
        EXPECT_EQ(row._itemName->text(), label);
        EXPECT_EQ(row._valueText->text(), "0");
    }
    // Counts are the level's own: every copy starts from zero.
    EXPECT_EQ(Counters(manager), (std::vector<int>{0, 0, 0}));
}

TEST_F(Statistics, RowsKeepTheirAuthoredOrderInCopies) {
    AddAllRows();
    StatsManager& manager = Clone();
    std::vector<StatType> order;
    for (const auto& [type, item] : manager.statItems) {
        order.push_back(type);
        EXPECT_EQ(item->transform().parent(), &manager.transform());  // re-pointed at the copy's rows
    }
    // This is the order of insertion in AddAllRows.
    EXPECT_EQ(order, (std::vector<StatType>{StatType::Purchased_Vehicles, StatType::Killed_Enemies,
                                            StatType::Merged_Vehicles}));
}

TEST_F(Statistics, IncreaseStatsCountsOneForItsRowOnlyAndLeavesTheTextAlone) {
    AddAllRows();
    StatsManager& manager = Clone();
    manager.IncreaseStats(StatType::Merged_Vehicles);
    manager.IncreaseStats(StatType::Merged_Vehicles);
    manager.IncreaseStats(StatType::Killed_Enemies);
    EXPECT_EQ(Row(manager, StatType::Merged_Vehicles).counter, 2);
    EXPECT_EQ(Row(manager, StatType::Killed_Enemies).counter, 1);
    EXPECT_EQ(Row(manager, StatType::Purchased_Vehicles).counter, 0);
    // Counting leaves the display behind: two merges are counted, yet the text still reads the "0"
    // written at creation.
    EXPECT_EQ(Row(manager, StatType::Merged_Vehicles)._valueText->text(), "0");
    // The template's manager exists as well, but the copy is the one that Instance returns.
    EXPECT_EQ(StatsManager::Instance(), &manager);
}

TEST_F(Statistics, AStatisticWithoutARowIsAConfigurationError) {
    AddRow(StatType::Killed_Enemies, "Killed");
    StatsManager& manager = Clone();
    // The capture begins after cloning, so the error checked below comes from IncreaseStats and
    // not from creation.
    engine::ScopedLogCapture log;
    manager.IncreaseStats(StatType::Purchased_Vehicles);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "No statistics row counts Purchased_Vehicles"));
    // The count without a row must not land on the one row that exists.
    EXPECT_EQ(Row(manager, StatType::Killed_Enemies).counter, 0);
}

TEST_F(Statistics, ARowWithoutItsTextsIsReported) {
    engine::ScopedLogCapture log;
    // Neither _itemName nor _valueText is assigned, which is the condition under test.
    StatItem& row = world.scene().CreateObject("Row").AddComponent<StatItem>();
    // The name is given with its underscore, while the error quotes the label form with a space.
    row.Set("Killed_Enemies");
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "'Killed Enemies' is missing"));
    // Counting does not depend on the texts, so the counter still goes from 0 to 1.
    row.AddValue();
    EXPECT_EQ(row.counter, 1);
}

}  // namespace
