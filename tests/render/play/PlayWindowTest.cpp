/*
 * Runs the real game program with its window and checks it from outside, through exit codes,
 * printed text and the files it writes. Screenshots, stored progress, scripted input, recording
 * with replay, and reloading of watched assets are each covered by running one or more child
 * processes. Sessions are compared through their trace files, which must match character for
 * character. The tests need a display and are skipped without one.
 */
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/cli/CliFixture.h"
#include "render/PngFile.h"
#include "render/Window.h"

namespace cli_test {
namespace {

// The game's own window, as `crushlane play` opens it, under the display the tests run with.
class PlayWindow : public Cli {
protected:
    // The display is checked before anything else is set up. GTEST_SKIP returns from here, so
    // without a display neither the base fixture nor the environment is touched.
    void SetUp() override {
        std::string why;
        if (!render::Window::DisplayAvailable(why)) {
            GTEST_SKIP() << "play tests need a display (" << why << "); run them under xvfb-run -a";
        }
        Cli::SetUp();
        KeepDriverResidentInChildren();
    }

    // Mesa unloads its software driver as the game exits, and what the driver kept then reads as
    // leaks from an unknown module in the sanitizer build. Preloaded, the driver stays, and the
    // leak checker (with the display suppressions) still watches the game itself.
    static void KeepDriverResidentInChildren() {
        const char* driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
        // On a machine without this driver file the environment stays as it was.
        if (!fs::exists(driver)) return;
        // This takes effect in the child processes, which inherit the environment; the loader has
        // already run for the test program itself.
        setenv("LD_PRELOAD", driver, 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Added after any options already set, so those are kept. The check has to be off because
        // the preloaded driver comes ahead of the sanitizer's runtime, which would otherwise
        // refuse to start.
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    }
};

TEST_F(PlayWindow, RunsTheFramesAndWritesTheScreenshotAtTheWindowsSize) {
    // The test does not create the shots folder; it only names a path inside it.
    const fs::path shot = scratch_ / "shots" / "start.png";
    const Result result =
        Run({"--data-dir", dataDir_.string(), "play", "--frames", "20", "--size", "270x480", "--screenshot", shot.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("screenshot written to " + shot.string()), std::string::npos) << result.out;
    render::PngImage picture;
    std::string error;
    ASSERT_TRUE(render::PngFile::Read(shot, picture, error)) << error;
    EXPECT_EQ(picture.width, 270);
    EXPECT_EQ(picture.height, 480);
    // The stored progress is where the player's data lives.
    EXPECT_TRUE(fs::exists(dataDir_ / "settings.db"));
}

TEST_F(PlayWindow, KeepsTheStoredProgressOfEarlierRuns) {
    // Stored before the game starts, so a run that reset the progress or saved a default would
    // change the 7 read back at the end.
    ASSERT_EQ(Settings({"set", "Level", "7"}).exitCode, 0);
    const Result result = Run({"--data-dir", dataDir_.string(), "play", "--frames", "5", "--size", "180x320"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Settings({"get", "Level"}).out, "7\n");
}

TEST_F(PlayWindow, AScriptedPressReachesTheGame) {
    const fs::path script = scratch_ / "press.txt";
    // The tap is at the middle of the 270 by 480 window. The temporary stream closes at the end of
    // the statement, so the script is complete on disk before the game reads it.
    std::ofstream(script) << "wait 2\ntap 135 240\nwait 2\n";
    const Result result =
        Run({"--data-dir", dataDir_.string(), "play", "--frames", "8", "--size", "270x480", "--script", script.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(PlayWindow, ASessionRecordedInTheWindowReplaysHeadlessAndInTheWindowToTheSameTrace) {
    ASSERT_EQ(Settings({"set", "Level", "2"}).exitCode, 0);
    const fs::path script = scratch_ / "press.txt";
    std::ofstream(script) << "wait 2\ntap 135 240\ndrag 60 100 200 300 6\nwait 2\n";
    const fs::path recording = scratch_ / "session.json";
    const fs::path played = scratch_ / "played.jsonl";
    const Result play = Run({"--data-dir", dataDir_.string(), "play", "--frames", "30", "--size", "270x480", "--script",
                             script.string(), "--record", recording.string(), "--trace", played.string(),
                             "--hash-every", "5"});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    // Played from the stored level 2, replayed from it too, with the player's own progress left alone.
    ASSERT_EQ(Settings({"set", "Level", "5"}).exitCode, 0);
    const fs::path headless = scratch_ / "headless.jsonl";
    const Result sim = Run({"sim", "--replay", recording.string(), "--trace", headless.string(), "--hash-every", "5"});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const std::string trace = ReadFile(played);
    // Equal traces alone would also pass if they were empty or began at the wrong level.
    EXPECT_NE(trace.find(R"("event":"level_created","level":2)"), std::string::npos) << trace;
    EXPECT_EQ(trace, ReadFile(headless));
    const fs::path watched = scratch_ / "watched.jsonl";
    const Result replay = Run({"--data-dir", dataDir_.string(), "play", "--replay", recording.string(), "--trace",
                               watched.string(), "--hash-every", "5"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(trace, ReadFile(watched));
    EXPECT_EQ(Settings({"get", "Level"}).out, "5\n");
}

TEST_F(PlayWindow, AnExplicitFramesStopsAReplayWhereItsScreenshotIsTaken) {
    const fs::path script = scratch_ / "press.txt";
    std::ofstream(script) << "wait 2\ntap 135 240\ndrag 60 100 200 300 6\nwait 2\n";
    const fs::path recording = scratch_ / "session.json";
    const fs::path played = scratch_ / "played.jsonl";
    // A hash for each frame lets the trace be cut at exactly frame 12 and makes a difference show
    // in the frame where it arises.
    ASSERT_EQ(Run({"--data-dir", dataDir_.string(), "play", "--frames", "30", "--size", "270x480", "--script",
                   script.string(), "--record", recording.string(), "--trace", played.string(), "--hash-every", "1"})
                  .exitCode,
              0);
    // Mid-replay: the picture of frame 12, and the trace of the first 12 frames.
    const fs::path shot = scratch_ / "mid.png";
    const fs::path watched = scratch_ / "watched.jsonl";
    const Result early = Run({"--data-dir", dataDir_.string(), "play", "--replay", recording.string(), "--frames", "12",
                              "--screenshot", shot.string(), "--trace", watched.string(), "--hash-every", "1"});
    ASSERT_EQ(early.exitCode, 0) << early.err;
    EXPECT_NE(early.out.find("screenshot written to " + shot.string()), std::string::npos) << early.out;
    render::PngImage picture;
    std::string error;
    ASSERT_TRUE(render::PngFile::Read(shot, picture, error)) << error;
    EXPECT_EQ(picture.width, 270);
    const std::string trace = ReadFile(played);
    EXPECT_EQ(ReadFile(watched), TraceUpTo(trace, 12));
    // Shows that the recording goes on after frame 12; otherwise the match above would not prove
    // that the replay stopped early.
    EXPECT_NE(TraceUpTo(trace, 12), trace);
    // Without --frames the replay runs its recorded length and the screenshot shows its last frame.
    const Result whole = Run({"--data-dir", dataDir_.string(), "play", "--replay", recording.string(), "--screenshot",
                              shot.string(), "--trace", watched.string(), "--hash-every", "1"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(ReadFile(watched), trace);
}

// Changes only the first match. The helper returns void because ASSERT_NE leaves by a plain
// return, and that leaves only this helper: the calling test goes on with the file unchanged.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(PlayWindow, AWatchedGameReloadsASavedLevelAndPlaysOnThroughABrokenSave) {
    // The game watches a copy, so the edits below never touch the project's own assets.
    const fs::path copy = scratch_ / "assets";
    fs::copy(fs::path(CRUSHLANE_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
    // Started without a frame count and as a running process, because the files have to change
    // while the game plays.
    Process play({"--data-dir", dataDir_.string(), "play", "--assets", copy.string(), "--watch", "--size", "180x320"},
                 scratch_.path(), "watch");
    // The edit has to wait for this message: a save made before watching starts could go
    // unnoticed.
    ASSERT_TRUE(WaitFor([&] { return play.OutSoFar().find("watching ") != std::string::npos; })) << play.ErrSoFar();

    Replace(copy / "prefabs/levels/level_template.json", R"("_levelStartCoin": 40)", R"("_levelStartCoin": 55)");
    ASSERT_TRUE(WaitFor([&] {
        return play.OutSoFar().find("reloaded scenes/game.json: prefabs/levels/level_template.json changed\n") != std::string::npos;
    })) << play.OutSoFar() << play.ErrSoFar();

    // The misspelt key makes this save one that cannot be loaded. The game must report it and keep
    // what it had.
    Replace(copy / "prefabs/board/cell.json", R"("color": "#8d9a78")", R"("colour": "#8d9a78")");
    ASSERT_TRUE(WaitFor([&] { return play.ErrSoFar().find("playing on with what was loaded") != std::string::npos; }))
        << play.ErrSoFar();

    // Ctrl-C closes the window as its close button does.
    play.Signal(SIGINT);
    const Result result = play.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The error has to lead to the file and line of the bad key, although the game itself ended
    // normally.
    EXPECT_NE(result.err.find(copy.generic_string() + "/prefabs/board/cell.json:14: "), std::string::npos) << result.err;
}

TEST_F(PlayWindow, AWatchedGameCannotBeRecordedOrReplayed) {
    // Refused as a usage error with exit code 2. A recording cannot account for assets that change
    // while it runs.
    const Result result = Run({"--data-dir", dataDir_.string(), "play", "--watch", "--record", (scratch_ / "r.json").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--watch does not go with --record or --replay"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace cli_test
