/*
 * Drives the settings command through separate runs of the program, so a value that a later run
 * prints must have been kept in the data folder. The tests cover reading, writing, listing,
 * deleting and resetting keys, and the refusal of bad values and unknown keys. Exit code 2 stands
 * for a usage error and 1 for a data folder that cannot be used. Later steps in a test often
 * depend on what earlier ones stored, so their order matters.
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

TEST_F(Cli, ASetValueIsReadBackByTheNextProcess) {
    const Result set = Settings({"set", "Level", "3"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "");

    const Result get = Settings({"get", "Level"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "3\n");
    EXPECT_EQ(get.err, "");

    // Global options may also come after the subcommand.
    const Result late = Run({"settings", "get", "Level", "--data-dir", dataDir_.string()});
    // The default for Level is 1, so printing 3 shows that the trailing option was followed to the
    // same data folder.
    EXPECT_EQ(late.out, "3\n");
}

TEST_F(Cli, AnAbsentKeyPrintsWhatTheGameWouldRead) {
    struct Case {
        const char* key;
        const char* printed;
    };
    // Level starts at 1 and the others at 0. LevelSucceed_4 shows that a numbered key is accepted
    // though nothing was stored under it.
    for (const Case& c : {Case{"Level", "1\n"}, Case{"PreviousLevel", "0\n"}, Case{"CarSpawnLevel", "0\n"},
                          Case{"LevelSucceed_4", "0\n"}, Case{"Coin", "0\n"}}) {
        const Result get = Settings({"get", c.key});
        EXPECT_EQ(get.exitCode, 0) << c.key << ": " << get.err;
        EXPECT_EQ(get.out, c.printed) << c.key;
    }
}

TEST_F(Cli, ValuesAcrossTheWholeIntegerRangeRoundTrip) {
    // The first two are the ends of the signed 32-bit range, -2^31 and 2^31 - 1.
    for (const char* value : {"-2147483648", "2147483647", "-5", "0"}) {
        const Result set = Settings({"set", "Coin", value});
        EXPECT_EQ(set.exitCode, 0) << value << ": " << set.err;
        EXPECT_EQ(Settings({"get", "Coin"}).out, std::string(value) + "\n");
    }
}

TEST_F(Cli, AValueThatIsNotA32BitIntegerIsAUsageError) {
    // 4 differs from the default of 1, so the last check can tell an untouched value from one that
    // was lost.
    ASSERT_EQ(Settings({"set", "Level", "4"}).exitCode, 0);
    // 2147483648 and -2147483649 lie one past either end of the range. Most of the others have a
    // readable number in them, which a lenient parser would accept in part or after skipping
    // blanks.
    for (const char* value : {"abc", "3.5", "2147483648", "-2147483649", "", "0x10", " 7", "7 ", "+7", "1e3"}) {
        const Result set = Settings({"set", "Level", value});
        EXPECT_EQ(set.exitCode, 2) << "'" << value << "'";
        EXPECT_EQ(set.err, "crushlane: settings set: VALUE must be a 32-bit integer, got '" + std::string(value) + "'\n");
    }
    EXPECT_EQ(Settings({"get", "Level"}).out, "4\n");  // nothing was written
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> commands{
        {"set", "", "3"},  // empty key
        {"get", ""},
        {"set", "Level"},  // missing value
        {"frobnicate"},
        {},  // settings without an action
    };
    for (const auto& args : commands) {
        const Result result = Settings(args);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args);
        // The wording differs from case to case, so just the program's prefix is required.
        EXPECT_NE(result.err.find("crushlane: "), std::string::npos) << result.err;
    }
    EXPECT_EQ(Run({}).exitCode, 2);  // no subcommand at all
}

TEST_F(Cli, VersionAndHelp) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // CRUSHLANE_VERSION must expand to a string literal, because it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(version.out, "crushlane " CRUSHLANE_VERSION "\n");

    const Result help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"--data-dir", "settings", "play", "sim", "validate"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

TEST_F(Cli, ListPrintsEveryKnownKeyThenTheOthersAndResetAndDeleteRemove) {
    // The keys of the game's code, then those its assets name (each currency's).
    const std::string codeDefaults =
        "Level 1 (default; the level being played (from 1))\n"
        "PreviousLevel 0 (default; the level played before, 0 before the first)\n"
        "LevelSucceed_{n} 0 (default; 1 once level n has been won)\n"
        "CarSpawnLevel 0 (default; the level of the vehicles the shop sells)\n";
    const std::string coin = "Coin 0 (default; the balance of the currency Coin)\n";
    // Taken before anything is stored, this listing is the baseline that the listing after reset
    // must equal.
    const std::string fresh = Settings({"list"}).out;
    EXPECT_EQ(fresh.substr(0, codeDefaults.size()), codeDefaults);
    EXPECT_NE(fresh.find(coin), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("not a key the game uses"), std::string::npos) << fresh;
    // The level's tutorial remembers its progress under a key its data names.
    EXPECT_NE(fresh.find("TutorialIndex 0 (default; the steps of the tutorial done so far)\n"), std::string::npos) << fresh;
    // No --force is given, so this also shows that set and delete accept a key that comes from the
    // assets.
    EXPECT_EQ(Settings({"set", "TutorialIndex", "2"}).exitCode, 0);
    EXPECT_EQ(Settings({"delete", "TutorialIndex"}).exitCode, 0);
    // The keys are stored in another order than the one expected below: PreviousLevel goes in
    // before Level, and LevelSucceed_2 before LevelSucceed_1. The listing must therefore follow
    // its own order, not that of the writes.
    for (const auto& [key, value] : {std::pair{"PreviousLevel", "2"}, std::pair{"Level", "7"},
                                     std::pair{"CarSpawnLevel", "1"}, std::pair{"LevelSucceed_2", "1"},
                                     std::pair{"LevelSucceed_1", "1"}}) {
        ASSERT_EQ(Settings({"set", key, value}).exitCode, 0);
    }
    // The quote and semicolon would break an SQL statement that had the key pasted into it. The
    // key has to come back character for character, and the other settings have to survive.
    ASSERT_EQ(Settings({"set", "--force", "a'; DROP TABLE settings; --", "9"}).exitCode, 0);
    const Result list = Settings({"list"});
    EXPECT_EQ(list.exitCode, 0);
    // A stored key loses its "(default; ...)" note, and the LevelSucceed_{n} line gives way to one
    // line for each stored number.
    const std::string stored = "Level 7\nPreviousLevel 2\nLevelSucceed_1 1\nLevelSucceed_2 1\nCarSpawnLevel 1\n";
    const std::string unknown = "a'; DROP TABLE settings; -- 9 (not a key the game uses)\n";
    EXPECT_EQ(list.out.substr(0, stored.size()), stored);
    EXPECT_NE(list.out.find(coin), std::string::npos) << list.out;
    // Without this check a short listing would make the unsigned subtraction below wrap around.
    ASSERT_GE(list.out.size(), unknown.size());
    EXPECT_EQ(list.out.substr(list.out.size() - unknown.size()), unknown);

    EXPECT_EQ(Settings({"delete", "Level"}).exitCode, 0);
    // Deleting a key that does not exist counts as success, even when the game does not know the
    // key.
    EXPECT_EQ(Settings({"delete", "NotThere"}).exitCode, 0);
    // The 52 characters are the 50 of the default line, its newline and the P of PreviousLevel, so
    // Level is back at its default with PreviousLevel right after it.
    EXPECT_EQ(Settings({"list"}).out.substr(0, 52), "Level 1 (default; the level being played (from 1))\nP");

    const Result reset = Settings({"reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    // Comparing the whole text shows that reset also removed the forced key, which the baseline
    // does not have.
    EXPECT_EQ(Settings({"list"}).out, fresh);
    EXPECT_EQ(Settings({"get", "Level"}).out, "1\n");
}

TEST_F(Cli, AKeyTheGameDoesNotUseIsRefusedWithTheNearestKnownOneUnlessForced) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The suggestions cover a difference in case, a misspelled numbered key that keeps its 4, and
    // a key known from the assets. Xyzzy is close to nothing, so its message has no suggestion.
    const std::vector<Case> cases{
        {{"get", "level"}, "crushlane: settings get: 'level' is not a key the game uses; did you mean 'Level'? (--force gets it anyway)\n"},
        {{"set", "level", "3"}, "crushlane: settings set: 'level' is not a key the game uses; did you mean 'Level'? (--force sets it anyway)\n"},
        {{"set", "LevelSuceed_4", "1"}, "crushlane: settings set: 'LevelSuceed_4' is not a key the game uses; did you mean 'LevelSucceed_4'? (--force sets it anyway)\n"},
        {{"get", "coins"}, "crushlane: settings get: 'coins' is not a key the game uses; did you mean 'Coin'? (--force gets it anyway)\n"},
        {{"get", "Xyzzy"}, "crushlane: settings get: 'Xyzzy' is not a key the game uses (--force gets it anyway)\n"},
    };
    for (const Case& c : cases) {
        const Result result = Settings(c.args);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(result.err, c.message);
    }
    EXPECT_EQ(Settings({"get", "Level"}).out, "1\n");  // nothing was stored

    // With --force, 'level' is stored beside 'Level' as a key of its own. Reading 3 from one and
    // the default 1 from the other shows that keys are case-sensitive.
    ASSERT_EQ(Settings({"set", "--force", "level", "3"}).exitCode, 0);
    EXPECT_EQ(Settings({"get", "--force", "level"}).out, "3\n");
    EXPECT_EQ(Settings({"get", "Level"}).out, "1\n");
}

TEST_F(Cli, ADamagedSettingsFileIsSetAsideAndDefaultsApply) {
    ASSERT_EQ(Settings({"set", "Level", "5"}).exitCode, 0);
    {
        // The inner scope closes the stream, so the damaged bytes are on disk before the next run
        // opens the file. Truncating it first removes the stored 5, and the run has to fall back
        // to 1.
        std::ofstream out(dataDir_ / "settings.db", std::ios::binary | std::ios::trunc);
        out << std::string(3000, '\x07') << "this is no database";
    }
    const Result get = Settings({"get", "Level"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "1\n");
    EXPECT_NE(get.err.find("warning: "), std::string::npos) << get.err;
    EXPECT_NE(get.err.find((dataDir_ / "settings.db").string()), std::string::npos) << get.err;

    int damaged = 0;
    for (const auto& entry : fs::directory_iterator(dataDir_)) {
        // Searching backwards from position 0 can match just at the start of the name, which makes
        // this a test for the prefix. What follows the prefix is left open.
        if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) ++damaged;
    }
    EXPECT_EQ(damaged, 1);

    // The fresh file works from here on.
    ASSERT_EQ(Settings({"set", "Level", "2"}).exitCode, 0);
    const Result after = Settings({"get", "Level"});
    EXPECT_EQ(after.out, "2\n");
    // An empty error output shows that the warning is not repeated once the damaged file has been
    // moved away.
    EXPECT_EQ(after.err, "");
}

TEST_F(Cli, AnUnusableDataFolderFailsInsteadOfPretending) {
    { std::ofstream(scratch_ / "file") << "x"; }
    // "file" is a regular file, so no folder can be created beneath it. The arguments are fine,
    // hence exit code 1 and not 2.
    const Result set = Run({"--data-dir", (scratch_ / "file" / "data").string(), "settings", "set", "Level", "3"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.err.find("error: "), std::string::npos) << set.err;
}

TEST_F(Cli, ProcessesWritingAtOnceAllLand) {
    constexpr int kProcesses = 8;
    std::vector<Process> running;
    running.reserve(kProcesses);
    for (int i = 0; i < kProcesses; ++i) {
        // The loop starts the processes without waiting for them, so that their writes can
        // overlap. Waiting inside this loop would turn the test into a sequence of single writes.
        running.emplace_back(std::vector<std::string>{"--data-dir", dataDir_.string(), "settings", "set", "--force",
                                                      "Key" + std::to_string(i), std::to_string(i * 10)},
                             scratch_.path(), "parallel" + std::to_string(i));
    }
    for (Process& process : running) {
        const Result result = process.Wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    // The writes finish in no fixed order, so the listing has to sort the unknown keys, from "Key0
    // 0" to "Key7 70". With one digit, text order and number order agree; from Key10 on they could
    // differ.
    std::string expected;
    for (int i = 0; i < kProcesses; ++i) {
        expected += "Key" + std::to_string(i) + " " + std::to_string(i * 10) + " (not a key the game uses)\n";
    }
    const std::string list = Settings({"list"}).out;
    ASSERT_GE(list.size(), expected.size()) << list;
    EXPECT_EQ(list.substr(list.size() - expected.size()), expected);
}

}  // namespace
}  // namespace cli_test
