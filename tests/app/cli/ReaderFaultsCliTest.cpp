/*
 * Gives sim --replay recordings whose numbers do not fit, and expects exit code 2 with the path
 * and a reason. The messages keep two stages apart: text the JSON parser refuses is "not JSON",
 * and well-formed JSON with unfit values is "not a recording".
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

// Inputs the fuzzers found; each is refused with a reason instead of ending the program.
TEST_F(Cli, ARecordingWithANumberTooLargeIsNotARecording) {
    const fs::path recording = scratch_ / "huge.json";
    // An exponent of 745 is far beyond the largest double, about 1.8e308, so parsing itself fails.
    std::ofstream(recording) << R"({ "recording": 1, "seed": 8, "frames": 36596679687e745 })";
    const Result result = Run({"sim", "--replay", recording.string()});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find(recording.string() + ": not JSON: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("number overflow"), std::string::npos) << result.err;
}

TEST_F(Cli, ARecordingWithNumbersOutOfTheirRangeIsNotARecording) {
    const std::vector<std::string> spoiled = {
        R"("screen": [1080, 19202222222222222222222222222222222222222])",
        R"("screen": [1080.5, 1920])",
        R"("seed": -1)",
        R"("events": [[5, "move", 1e300, 2]])",
    };
    for (const std::string& field : spoiled) {
        SCOPED_TRACE(field);
        const fs::path recording = scratch_ / "spoiled.json";
        // The spoiled field may repeat a good one written before it, so the test relies on the
        // later duplicate being the one that is read.
        std::ofstream(recording, std::ios::trunc)
            << R"({ "recording": 1, "seed": 9, "content": "f382fe745f15ec04", "screen": [1080, 1920],
                   "autoPlayer": null, "frames": 10, "events": [], )"
            << field << " }";
        const Result result = Run({"sim", "--replay", recording.string()});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(recording.string() + ": not a recording: "), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace cli_test
