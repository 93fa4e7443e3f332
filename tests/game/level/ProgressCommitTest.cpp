#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "LevelFixture.h"
#include "engine/settings/SettingsStore.h"
#include "support/ScratchFolder.h"
#include "testkit/FaultyDisk.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;

// A level won while the disk gives out at any point of the save: what a restarted game finds is the
// progress from before the win or from after it, never "Level" from one and "PreviousLevel" from
// the other (which would rebuild the level from another template).
TEST(ProgressCommit, ALevelUpStoresLevelAndPreviousLevelTogetherOrNotAtAll) {
    const test_support::ScratchFolder scratch("progress");
    const fs::path& folder = scratch.path();
    testkit::FaultyDisk disk;
    int completed = 0;
    for (int allowed = 0; allowed < 24; ++allowed) {
        for (const bool syncs : {false, true}) {
            SCOPED_TRACE((syncs ? "syncs allowed: " : "writes allowed: ") + std::to_string(allowed));
            {
                engine::WorldOptions options;
                options.settings = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Open(folder));
                engine::World world(std::move(options));
                world.Settings().DeleteAll();
                world.Settings().SetInt("Level", 2);
                world.Settings().SetInt("PreviousLevel", 3);
                auto& a = world.templates().CreateObject("A").AddComponent<game::LevelBehaviour>();
                auto& b = world.templates().CreateObject("B").AddComponent<game::LevelBehaviour>();
                auto& object = world.scene().CreateObject("LevelGameController");
                object.SetActive(false);
                auto& controller = object.AddComponent<game::LevelGameController>();
                controller.LevelController()._levelsOrdered = {engine::Ref<game::LevelBehaviour>(&a),
                                                               engine::Ref<game::LevelBehaviour>(&b)};
                object.SetActive(true);
                world.Step();
                ASSERT_NE(controller.CurrentLevel(), nullptr);

                engine::ScopedLogCapture log;
                syncs ? disk.FailSyncs(allowed) : disk.FillUp(allowed);
                controller.CurrentLevel()->FinishGame(true);
                EXPECT_EQ(world.Settings().GetInt("Level", 1), 3);  // play goes on at the next level
                disk.Heal();
                const engine::SettingsStore reader = engine::SettingsStore::Open(folder);
                const std::pair<int, int> found{reader.GetInt("Level", 1), reader.GetInt("PreviousLevel", 0)};
                EXPECT_TRUE(found == std::make_pair(2, 3) || found == std::make_pair(3, 0))
                    << "Level " << found.first << ", PreviousLevel " << found.second;
                if (found == std::make_pair(3, 0)) ++completed;
                game::LevelBehaviour::GameOver.Clear();
                game::LevelAdjustor::LevelDisposed.Clear();
            }
        }
    }
    EXPECT_GT(completed, 0);  // a disk that fails late lets the save through
}

}  // namespace
}  // namespace level_test
