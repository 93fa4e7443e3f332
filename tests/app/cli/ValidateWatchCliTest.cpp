/*
 * Runs validate --watch on a private copy of the game's assets, edits files in it and checks what
 * is reported and how the command exits. One test keeps a live process, waiting for each report
 * before the next edit, and ends it with an interrupt. The other bounds the watch with --polls, so
 * that Run returns by itself.
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

bool HasLine(const std::string& text, const std::string& start) {
    // Matches `start` only at the beginning of a line: at the start of the text or right after a
    // newline.
    return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

class ValidateWatchCli : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        copy = CopyOfGameAssets();
        // Reported problems begin with the file's path in forward slashes, so the prefix is built
        // in that form.
        prefix = copy.generic_string() + "/";
    }
    void Edit(const std::string& file, const std::string& from, const std::string& to) const {
        ReplaceInFile(copy / file, from, to);
    }

    fs::path copy;
    std::string prefix;
};

TEST_F(ValidateWatchCli, PrintsWhatEachSaveChangesUntilInterrupted) {
    Process watch({"validate", copy.string(), "--watch", "--interval", "20"}, scratch_.path(), "watch");
    // The first check must be finished before the edit; otherwise the broken file could be part of
    // the starting state and not a change.
    ASSERT_TRUE(WaitFor([&] { return watch.OutSoFar() == "clean\n"; })) << watch.OutSoFar() << watch.ErrSoFar();

    Edit("prefabs/board/cell.json", R"("color": "#8d9a78")", R"("colour": "#8d9a78")");
    ASSERT_TRUE(WaitFor([&] { return HasLine(watch.OutSoFar(), prefix + "prefabs/board/cell.json:14: "); }))
        << watch.OutSoFar();
    Edit("prefabs/board/cell.json", R"("colour": "#8d9a78")", R"("color": "#8d9a78")");
    ASSERT_TRUE(WaitFor([&] {
        const std::string out = watch.OutSoFar();
        // "clean\n" is 6 characters and was already printed once, so the output must end with it
        // and also be longer than that first report.
        return out.size() > 6 && out.substr(out.size() - 6) == "clean\n" && out != "clean\n";
    })) << watch.OutSoFar();

    watch.Signal(SIGINT);
    const Result result = watch.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLine(result.out, "fixed: " + prefix + "prefabs/board/cell.json:14: ")) << result.out;
    EXPECT_EQ(result.err.rfind("crushlane: validate: watching " + copy.generic_string() + " (Ctrl-C stops)\n", 0), 0u)
        << result.err;
}

TEST_F(ValidateWatchCli, ABoundedWatchEndsWithTheStateOfItsLastCheck) {
    const Result clean = Run({"validate", copy.string(), "--watch", "--polls", "2", "--interval", "1"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.out, "clean\n");
    Edit("data/prices/vehicles.json", R"("Amount": 25)", R"("Amount": -25)");
    const Result broken = Run({"validate", copy.string(), "--watch", "--polls", "1"});
    // The exit code follows the last check: 0 for the untouched copy above, 1 now that a price is
    // negative.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(HasLine(broken.out, prefix + "data/prices/vehicles.json:")) << broken.out;

    // No --polls is given, so this call returns because the pair of options is refused, with exit
    // code 2.
    const Result both = Run({"validate", copy.string(), "--watch", "--dump", (scratch_ / "dump.json").string()});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("does not go with --watch"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace cli_test
