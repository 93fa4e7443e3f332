/*
 * Checks how the play command fails when there is no display or its input is bad. A missing
 * display ends with exit code 1, while bad options and script errors end with 2. The fixture takes
 * the display variables out of the environment before each test and puts them back afterwards.
 * Because no window can open here, an exit code of 2 also shows that options and scripts are
 * judged before a display is looked for.
 */
#include <cstdlib>
#include <optional>

#include "CliFixture.h"

namespace cli_test {
namespace {

// Runs with no display named, whatever the machine running the tests has.
class PlayWithoutDisplay : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            // The value is copied into saved_ before unsetenv, since the pointer from getenv need
            // not stay valid after the environment changes. A variable that was not set gets no
            // entry, so TearDown does not create it.
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        Cli::TearDown();
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PlayWithoutDisplay, SaysSoInOneLineAndNamesWhatRunsWithoutOne) {
    const Result result = Run({"--data-dir", dataDir_.string(), "play"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("xvfb-run -a scripts/play"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("crushlane sim"), std::string::npos) << result.err;
}

TEST_F(PlayWithoutDisplay, BadOptionsAreUsageErrorsBeforeAnyWindow) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // 540 has no height, 0x960 has a zero width, and 540x960px has text left over after a complete
    // size.
    const std::vector<Case> cases{
        {{"play", "--size", "540"}, "--size 540 is not a size like 540x960"},
        {{"play", "--size", "0x960"}, "--size 0x960 is not a size like 540x960"},
        {{"play", "--size", "540x960px"}, "--size 540x960px is not a size like 540x960"},
        {{"play", "--screenshot", "shot.png"}, "--screenshot needs --frames N"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

TEST_F(PlayWithoutDisplay, AScriptErrorNamesItsLine) {
    const fs::path script = scratch_ / "taps.txt";
    std::ofstream(script) << "# buy twice\nwait 10\ntap 270 80\ntapp 270 80\n";
    const Result result = Run({"play", "--script", script.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(script.string() + ":4: 'tapp' is not an action"), std::string::npos) << result.err;

    std::ofstream(script, std::ios::trunc) << "drag 1 2 3\n";
    const Result tooFew = Run({"play", "--script", script.string()});
    EXPECT_EQ(tooFew.exitCode, 2);
    EXPECT_NE(tooFew.err.find(":1: "), std::string::npos) << tooFew.err;

    // The tab stands between the word and its number, and the message quotes '-3' with its sign.
    std::ofstream(script, std::ios::trunc) << "wait\t-3\n";
    const Result negative = Run({"play", "--script", script.string()});
    EXPECT_EQ(negative.exitCode, 2);
    EXPECT_NE(negative.err.find(":1: '-3' is not a number of frames"), std::string::npos) << negative.err;
}

}  // namespace
}  // namespace cli_test
