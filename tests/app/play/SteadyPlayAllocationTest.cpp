#include <sstream>

#include "ShippedGameFixture.h"
#include "app/FrameAllocationCount.h"
#include "engine/log/LogSink.h"

namespace play_test {
namespace {

// Counts what is logged without keeping it: the fixture's capture keeps a copy of every entry,
// which would count as the game's allocations whenever a tutorial writes a milestone.
class LogKindCounter final : public engine::LogSink {
public:
    LogKindCounter() { engine::Log::AddSink(*this); }
    ~LogKindCounter() override { engine::Log::RemoveSink(*this); }

    int errors = 0;

private:
    void Write(const engine::LogEntry& entry) override {
        if (entry.kind == engine::LogKind::Error || entry.kind == engine::LogKind::Exception) ++errors;
    }
};

// The shipped game as `sim` plays it: the start scene, the automatic player set to win, one frame
// after another, counted as `sim --count-allocations` counts them.
class SteadyPlay : public ShippedGame {
protected:
    static constexpr int WarmUpFrames = 1200;
    // Each level takes a few thousand frames; a run that is stuck still ends.
    static constexpr int FrameLimit = 60 * 60 * 20;
    static constexpr int StacksShown = 8;

    SteadyPlay() {
        engine::Log::RemoveSink(log);
        // Each level's own counts, read as it ends.
        game::LevelBehaviour::GameOver.Add([this](game::LevelBehaviour& level, bool) {
            const auto* stats = level.sceneObject().GetComponentInChildren<game::StatsManager>(true);
            kills += stats->statItems.Find(game::StatType::Killed_Enemies)->counter;
            purchases += stats->statItems.Find(game::StatType::Purchased_Vehicles)->counter;
            merges += stats->statItems.Find(game::StatType::Merged_Vehicles)->counter;
        });
    }

    // Plays until `levels` levels have ended, counting every frame; the stacks of the first
    // allocations of steady frames go to `stacks` (scripts/allocation-traces reads such lines).
    crushlane::FrameAllocationCount::Figures PlayLevels(int levels, std::ostringstream& stacks) {
        crushlane::FrameAllocationCount count(world, WarmUpFrames);
        count.TraceAllocations(StacksShown, stacks);
        for (int frame = 0; frame < FrameLimit && wins + losses < levels; ++frame) {
            count.BeforeFrame();
            world.Step(Frame);
            count.AfterFrame();
        }
        return count.figures();
    }

    LogKindCounter logged;
    int kills = 0;
    int purchases = 0;
    int merges = 0;
};

// Level 1 with its tutorial, then two levels of plain play: buying, merging, sending vehicles down
// the lanes, zombies dying and paying, waits of the dead going back. Once warm, not one frame of
// play allocates; what is allowed to (first lives, pools growing, the kill reward's coin, level
// changes) is counted apart, and those counts show that the split did see them.
TEST_F(SteadyPlay, NoSteadyFrameAllocatesOverThreeLevels) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    std::ostringstream stacks;
    const crushlane::FrameAllocationCount::Figures figures = PlayLevels(3, stacks);
    ASSERT_EQ(wins, 3) << "the automatic player set to win did not win three levels";
    EXPECT_EQ(figures.steadyAllocations, 0u)
        << figures.steadyFramesWithAllocations << " steady frames allocated, the first being frame "
        << figures.firstSteadyFrameWithAllocations
        << "; where (`scripts/allocation-traces - <this-output` names them; the same play is `sim --seed 7 "
           "--levels 3 --win-chance 1`):\n"
        << stacks.str();
    EXPECT_GT(figures.steadyFrames, 6000);
    // The play that the frames were made of.
    EXPECT_GT(kills, 20);
    EXPECT_GT(purchases, 10);
    EXPECT_GT(merges, 0);
    // The allowed allocations were seen and set apart, not lost.
    EXPECT_GT(figures.levelChanges.frames, 3);
    EXPECT_GT(figures.levelChanges.allocations, 0u);
    EXPECT_GT(figures.newObjects.allocations, 0u);  // at least the kill reward's coins
    EXPECT_EQ(logged.errors, 0);
}

}  // namespace
}  // namespace play_test
