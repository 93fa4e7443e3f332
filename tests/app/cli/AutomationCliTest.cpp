#include "CliFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace cli_test {
namespace {

// Traces, input scripts, recording and replay, run through the command line as a tester would.
class Automation : public Cli {
protected:
    // The level template every level is an instance of; level_1.json adds the tutorial to it.
    static constexpr const char* LevelTemplate = "prefabs/levels/level_template.json";

    // Level 1 without its tutorial, as a returning player plays it: the waves start with the level.
    static void WithoutTutorial(const fs::path& copy) {
        ReplaceInFile(copy / "prefabs/levels/level_1.json", R"("EnemySpawner:EnemySpawner.startWithLevel": false)",
                R"("EnemySpawner:EnemySpawner.startWithLevel": true)");
        ReplaceInFile(copy / "prefabs/levels/level_1.json", R"({ "component": "TutorialController", "fields")",
                R"({ "component": "TutorialController", "enabled": false, "fields")");
    }

    // A copy of the project's content whose levels have a purchase button (Level_1/Shop/Buy) on a
    // canvas of their own, so that a script can buy vehicles through the screen.
    fs::path AssetsWithShop() {
        const fs::path copy = CopyOfGameAssets();
        WithoutTutorial(copy);
        ReplaceInFile(copy / LevelTemplate, R"({ "prefab": "prefabs/ui/stats_screen.json", "name": "StatsScreen" })",
                R"({ "prefab": "prefabs/ui/stats_screen.json", "name": "StatsScreen" },
    { "name": "Shop", "layer": "UI",
      "components": [{ "component": "Canvas", "fields": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1 } }],
      "children": [
        { "name": "Buy", "layer": "UI", "components": [
          { "component": "UIElement", "fields": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [300, 120], "anchoredPosition": [0, 100] } },
          { "component": "Button", "fields": { "onClick": [{ "target": "#Board:VehicleController", "method": "TryCreate" }] } } ] } ] })");
        return copy;
    }

    // A copy of the project's content whose first level (the template's waves) sends one zombie,
    // down the middle lane.
    fs::path AssetsWithOneZombie() {
        const fs::path copy = CopyOfGameAssets();
        WithoutTutorial(copy);
        const fs::path file = copy / LevelTemplate;
        nlohmann::json level = nlohmann::json::parse(ReadFile(file), nullptr, true, /*ignore_comments=*/true);
        bool found = false;
        for (nlohmann::json& child : level["children"]) {
            if (child.value("name", "") != "EnemySpawner") continue;
            child["overrides"][":EnemySpawner._spawnPoints"] = {"#Board/Spawns/Spawn1"};
            child["overrides"][":EnemySpawner._waves"] =
                nlohmann::json::parse(R"([{ "enemies": [{ "enemyType": "Zombie_1", "count": 1 }] }])");
            found = true;
        }
        EXPECT_TRUE(found) << "the level template has no EnemySpawner child";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << level.dump(2);
        return copy;
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = scratch_ / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

    // Plays level 1 of AssetsWithOneZombie through its screens: play, two purchases with the buy
    // button, a merge, the product sent down the middle lane once the zombie walks it, and next.
    static constexpr const char* OneZombieScript = R"(# the level is built in the first frame
wait 70
button Level_1/LevelUI/StartScreen/Card/PlayButton
wait 5
button Level_1/LevelUI/GameScreen/BuyButton
wait 5
button Level_1/LevelUI/GameScreen/BuyButton
wait 0.1s
drag object Level_1/Board/Grid/Cell01 to object Level_1/Board/Grid/Cell00 in 12
# the zombie comes four seconds after play
wait 5s
drag object Level_1/Board/Grid/Cell00 to object "Level_1/Board/Lanes/Lane1" in 12
# the kill, its coin, the statistics and their reward
wait 8s
button Level_1/LevelUI/WinScreen/NextButton
)";

    static std::vector<nlohmann::json> Lines(const fs::path& trace) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadFile(trace));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    static std::vector<std::string> EventNames(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> names;
        for (const auto& line : lines) {
            if (line.at("event") != "hash") names.push_back(line.at("event"));
        }
        return names;
    }

    // Buys two vehicles through the button, merges them and sends the product down the middle lane.
    static constexpr const char* ShopScript = R"(# the level starts after a second
wait 70
button Level_1/Shop/Buy
wait 5
button Level_1/Shop/Buy
wait 0.1s
drag object Level_1/Board/Grid/Cell01 to object Level_1/Board/Grid/Cell00 in 12
wait 5
drag object Level_1/Board/Grid/Cell00 to object "Level_1/Board/Lanes/Lane1" in 12
)";
};

TEST_F(Automation, TheTraceOfALevelWonByScriptListsItsEventsInFrameOrder) {
    const fs::path assets = AssetsWithOneZombie();
    const fs::path script = Write("one_zombie.txt", OneZombieScript);
    const fs::path trace = scratch_ / "trace.jsonl";
    const Result run = Run({"sim", "--assets", assets.string(), "--script", script.string(), "--until", "won",
                            "--no-auto", "--trace", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("1 won, 0 lost, 1 killed, 2 bought"), std::string::npos) << run.out;

    const std::vector<nlohmann::json> lines = Lines(trace);
    const std::vector<std::string> expected{
        "run",          "level_created", "level_started", "screen_shown", "purchase",     "stat",
        "coins",        "purchase",      "stat",          "coins",        "merge",        "stat",
        "enemy_spawned", "coins",        "lane_drop",     "enemy_hit",    "enemy_died",   "stat",
        "screen_shown", "screen_shown",  "coins",         "coins",        "level_won",    "level_disposed",
        "level_created"};
    EXPECT_EQ(EventNames(lines), expected) << ReadFile(trace);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i - 1].at("frame").get<int>(), lines[i].at("frame").get<int>()) << lines[i];
        EXPECT_LE(lines[i - 1].at("time").get<double>(), lines[i].at("time").get<double>()) << lines[i];
    }
    ASSERT_EQ(lines.size(), expected.size());
    // Play is pressed in the frame after the seventy frames of waiting, the first purchase five later.
    EXPECT_EQ(lines[2].at("frame"), 71);
    EXPECT_EQ(lines[3].at("screen"), "LevelUI/GameScreen");
    EXPECT_EQ(lines[4].at("frame"), 77);
    EXPECT_EQ(lines[4].at("cell"), "Cell00");
    EXPECT_EQ(lines[6].at("change"), -10);
    EXPECT_EQ(lines[6].at("source"), "Purchase");
    EXPECT_EQ(lines[10].at("product"), "Vehicle_2");
    EXPECT_EQ(lines[11].at("stat"), "Merged_Vehicles");
    EXPECT_EQ(lines[12].at("enemy"), "Zombie_1");
    EXPECT_EQ(lines[13].at("change"), 5);  // the idle prize, five seconds after play
    EXPECT_EQ(lines[13].at("source"), "IdlePrize");
    EXPECT_EQ(lines[14].at("cell"), "Lane1");
    EXPECT_EQ(lines[14].at("level"), 2);
    EXPECT_EQ(lines[15].at("vehicleLevel"), 2);
    EXPECT_EQ(lines[15].at("killed"), true);
    EXPECT_EQ(lines[16].at("enemy"), "Zombie_1");
    EXPECT_EQ(lines[17].at("stat"), "Killed_Enemies");
    EXPECT_EQ(lines[18].at("screen"), "StatsScreen/Panel");
    EXPECT_EQ(lines[19].at("screen"), "LevelUI/WinScreen");
    // The kill's coin lands about 0.9 s after the kill; the statistics then pay one coin for each
    // of the one kill, one merge and two purchases.
    EXPECT_NEAR(lines[20].at("time").get<double>() - lines[17].at("time").get<double>(), 0.9, 0.05);
    EXPECT_EQ(lines[20].at("change"), 5);
    EXPECT_EQ(lines[20].at("source"), "KillReward");
    EXPECT_EQ(lines[21].at("change"), 4);
    EXPECT_EQ(lines[21].at("source"), "StatsReward");
    EXPECT_EQ(lines[22].at("level"), 1);
}

TEST_F(Automation, ARecordedSessionReplaysToTheSameTrace) {
    const fs::path assets = AssetsWithOneZombie();
    const fs::path script = Write("one_zombie.txt", OneZombieScript);
    const fs::path recording = scratch_ / "session.json";
    const fs::path original = scratch_ / "original.jsonl";
    const fs::path replayed = scratch_ / "replayed.jsonl";
    // The script plays level 1; the automatic player plays level 2 through the same pointer.
    const Result record = Run({"sim", "--assets", assets.string(), "--script", script.string(), "--seed", "9",
                               "--levels", "2", "--win-chance", "0.5", "--record", recording.string(), "--trace",
                               original.string(), "--hash-every", "30"});
    ASSERT_EQ(record.exitCode, 0) << record.err;
    // The replay takes the seed, the automatic player and the length from the recording.
    const Result replay = Run({"sim", "--assets", assets.string(), "--replay", recording.string(), "--trace",
                               replayed.string(), "--hash-every", "30"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::string trace = ReadFile(original);
    EXPECT_NE(trace.find(R"("event":"lane_drop")"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("event":"hash")"), std::string::npos) << trace;
    EXPECT_EQ(trace, ReadFile(replayed));

    const nlohmann::json saved = nlohmann::json::parse(ReadFile(recording));
    EXPECT_EQ(saved.at("seed"), 9);
    EXPECT_EQ(saved.at("autoPlayer").at("winChance"), 0.5);
    // The first press is the play button's, in the middle of the start card.
    EXPECT_EQ(saved.at("events").at(0).at(0), 71);
    EXPECT_EQ(saved.at("events").at(0).at(1), "press");
    EXPECT_EQ(saved.at("events").at(0).at(2), 540);
}

TEST_F(Automation, AnExplicitFramesStopsAReplayEarlyAndItsOwnLengthIsTheDefault) {
    const fs::path recording = scratch_ / "session.json";
    const fs::path original = scratch_ / "original.jsonl";
    const Result record = Run({"sim", "--frames", "400", "--seed", "4", "--win-chance", "1", "--record",
                               recording.string(), "--trace", original.string(), "--hash-every", "7"});
    ASSERT_EQ(record.exitCode, 0) << record.err;
    const std::string trace = ReadFile(original);
    // The recorded run has a level's start and the automatic player's first actions in it.
    ASSERT_NE(trace.find(R"("event":"level_started")"), std::string::npos) << trace;
    ASSERT_NE(trace.find(R"("event":"purchase")"), std::string::npos) << trace;
    struct Case {
        std::vector<std::string> frames;
        int played;
        bool pastTheEnd;
    };
    const Case cases[] = {
        {{}, 400, false},
        {{"--frames", "0"}, 400, false},
        {{"--frames", "1"}, 1, false},
        {{"--frames", "150"}, 150, false},
        {{"--frames", "400"}, 400, false},
        {{"--frames", "401"}, 400, true},
    };
    for (const Case& c : cases) {
        const fs::path replayed = scratch_ / "replayed.jsonl";
        std::vector<std::string> args{"sim", "--replay", recording.string(), "--trace", replayed.string(),
                                      "--hash-every", "7"};
        args.insert(args.end(), c.frames.begin(), c.frames.end());
        const Result replay = Run(args);
        const std::string label = c.frames.empty() ? "no --frames" : c.frames[0] + " " + c.frames[1];
        ASSERT_EQ(replay.exitCode, 0) << label << "\n" << replay.err;
        EXPECT_NE(replay.out.find("after " + std::to_string(c.played) + " frames:"), std::string::npos)
            << label << "\n" << replay.out;
        EXPECT_EQ(ReadFile(replayed), TraceUpTo(trace, c.played)) << label;
        EXPECT_EQ(replay.out.find("lasts 400 frames; it ends there, before --frames") != std::string::npos, c.pastTheEnd)
            << label << "\n" << replay.out;
    }
}

TEST_F(Automation, AReplayOnChangedContentIsRefused) {
    const fs::path assets = AssetsWithShop();
    const fs::path recording = scratch_ / "session.json";
    ASSERT_EQ(Run({"sim", "--assets", assets.string(), "--frames", "120", "--record", recording.string()}).exitCode, 0);
    ReplaceInFile(assets / "prefabs/board/board.json", R"("vehicleType": "Vehicle_1")", R"("vehicleType": "Vehicle_2")");
    const fs::path trace = scratch_ / "trace.jsonl";
    const Result replay = Run({"sim", "--assets", assets.string(), "--replay", recording.string(), "--trace", trace.string()});
    EXPECT_EQ(replay.exitCode, 1);
    EXPECT_NE(replay.err.find("--replay " + recording.string() + " was recorded on other content"), std::string::npos)
        << replay.err;
    EXPECT_EQ(replay.out.find("level 1 created"), std::string::npos) << replay.out;
    // Nor does it play on the game's own content or the level loop built in code.
    EXPECT_EQ(Run({"sim", "--replay", recording.string()}).exitCode, 1);
    EXPECT_EQ(Run({"sim", "--built-in", "--replay", recording.string()}).exitCode, 1);
}

TEST_F(Automation, AScriptErrorNamesItsLine) {
    struct Case {
        const char* script;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"wait 10\n\n# fine so far\njump screen 1 2\n", 2, ":4: 'jump' is not an action"},
        {"press screen 1\n", 2, ":1: 'screen' needs 2 numbers"},
        {"wait 2\nwait soon\n", 2, ":2: 'soon' is not a number of frames"},
        {"wait -1s\n", 2, ":1: '-1s' is not a number of seconds"},
        {"wait 44404444s\n", 2, ":1: '44404444s' is a longer wait than a script can make (at most 35791394 seconds)"},
        {"wait nans\n", 2, ":1: 'nans' is not a number of seconds"},
        {"drag screen 1 2 screen 3 4\n", 2, ":1: 'drag' needs 'to' and a second point"},
        {"tap world 1 2 3 4\n", 2, ":1: '4' is more than 'tap' takes"},
        {"button \"Level_1/Shop\n", 2, ":1: a quoted word has no closing quote"},
        {"wait 70\ntap object Level_1/Board/Nowhere\n", 1, ":2: no active object 'Level_1/Board/Nowhere' in the scene"},
        {"wait 70\nbutton Level_1/Board\n", 1, ":2: 'Level_1/Board' is not a button"},
        {"drag 1 2 3\n", 2, ":1: 'screen' needs 2 numbers"},
        {"drag 1 2 3 4 -5\n", 2, ":1: '-5' is not a number of frames"},
        {"tap 1 2\nwait 1\ndrag 1 2 3 4 5 6\n", 2, ":3: '6' is more than 'drag' takes"},
    };
    for (const Case& c : cases) {
        const fs::path script = Write("broken.txt", c.script);
        const Result run = Run({"sim", "--frames", "200", "--script", script.string()});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
        EXPECT_NE(run.err.find("crushlane: sim: --script " + script.string() + c.message), std::string::npos)
            << c.script << "\n" << run.err;
    }
    // A failed action stops the run where it failed.
    const fs::path script = Write("late.txt", "wait 70\ntap object Nowhere\n");
    EXPECT_NE(Run({"sim", "--script", script.string()}).out.find("after 70 frames"), std::string::npos);
}

TEST_F(Automation, RunsStopAfterTheirLevelsOrAtTheFirstWinOrLoss) {
    const Result three = Run({"sim", "--built-in", "--levels", "3", "--seed", "5"});
    ASSERT_EQ(three.exitCode, 0) << three.err;
    EXPECT_NE(three.out.find("level 3 "), std::string::npos);
    EXPECT_EQ(three.out.find("level 4 created"), std::string::npos) << three.out;

    const fs::path trace = scratch_ / "trace.jsonl";
    const Result lost = Run({"sim", "--until", "lost", "--win-chance", "0", "--trace", trace.string()});
    ASSERT_EQ(lost.exitCode, 0) << lost.err;
    const std::vector<nlohmann::json> lines = Lines(trace);
    ASSERT_FALSE(lines.empty());
    // The run ends with the frame of the loss; the level built again one physics step later may
    // come in that same frame, after the loss.
    const auto loss = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const nlohmann::json& line) { return line.at("event") == "level_lost"; });
    ASSERT_NE(loss, lines.rend()) << ReadFile(trace);
    const int lossFrame = loss->at("frame").get<int>();
    EXPECT_EQ(lines.back().at("frame").get<int>(), lossFrame);
    EXPECT_NE(lost.out.find("after " + std::to_string(lossFrame) + " frames: 0 won, 1 lost"), std::string::npos)
        << lost.out;
    // Frames still bound a run that would go on for ever.
    EXPECT_NE(Run({"sim", "--until", "won", "--win-chance", "0", "--frames", "900"}).out.find("after 900 frames"),
              std::string::npos);
}

TEST_F(Automation, TheSameRunGivesTheSameTraceAndWarningsGoIntoIt) {
    const fs::path assets = AssetsWithShop();
    // Without a statistics row for purchases, every purchase logs an error (the data rules say so
    // too, hence --no-validate).
    ReplaceInFile(assets / "prefabs/ui/stats_screen.json", R"("#Panel/Merged" },
        { "key": "Purchased_Vehicles", "value": "#Panel/Purchased" })",
            R"("#Panel/Merged" })");
    const fs::path script = Write("shop.txt", ShopScript);
    const fs::path first = scratch_ / "first.jsonl";
    const fs::path again = scratch_ / "again.jsonl";
    for (const fs::path& trace : {first, again}) {
        const Result run = Run({"sim", "--assets", assets.string(), "--script", script.string(), "--levels", "4",
                                "--trace", trace.string(), "--hash-every", "10", "--no-validate"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const std::string trace = ReadFile(first);
    EXPECT_EQ(trace, ReadFile(again));
    EXPECT_NE(trace.find(R"("event":"log","kind":"error","message":"No statistics row counts Purchased_Vehicles)"),
              std::string::npos)
        << trace;
}

TEST_F(Automation, OptionsThatCannotWorkAreBadUsage) {
    const fs::path recording = Write("session.json", "{}");
    const fs::path script = Write("script.txt", "wait 1\n");
    const Result both = Run({"sim", "--script", script.string(), "--replay", recording.string()});
    EXPECT_EQ(both.exitCode, 2);
    const Result notARecording = Run({"sim", "--replay", recording.string()});
    EXPECT_EQ(notARecording.exitCode, 2);
    EXPECT_NE(notARecording.err.find("not a recording"), std::string::npos) << notARecording.err;
    EXPECT_EQ(Run({"sim", "--hash-every", "10"}).exitCode, 2);
    EXPECT_EQ(Run({"sim", "--until", "maybe"}).exitCode, 2);
    EXPECT_EQ(Run({"sim", "--script", (scratch_ / "missing.txt").string()}).exitCode, 2);
}

}  // namespace
}  // namespace cli_test
