/*
 * Exercises the settings store against real files: values that survive reopening, several stores
 * and processes on one file, damaged or locked files, and the announcement of group commits. The
 * usual path is to open a store on a scratch folder, disturb its file through plain writes or a
 * separate SQLite connection, then open another store to see what reached the disk. Log captures
 * check that trouble is reported the expected number of times and that normal use stays silent.
 * Several stores live in an inner scope or a temporary, so that they are closed before the next
 * step touches the file.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::ReadFile;

// Replaces the whole file byte for byte. The stream closes on return, so the bytes are out before
// the caller opens a store on the path.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file through a connection of its own, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and is copied before it is freed; it stays null when the SQL
    // succeeds, and freeing null does nothing.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    // Closed before the code is asserted, because a failing ASSERT returns from the function and
    // would leave the connection open.
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// The rows of the file as another program reads them: "key=value" each, in key order.
std::vector<std::string> RowsInFile(const fs::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Opening read-only never creates the file, so looking at a missing one leaves the folder as
    // it was and gives an empty list.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT key || '=' || value FROM settings ORDER BY key",
            [](void* found, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(found)->push_back(values[0] != nullptr ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    // SQLite can hand out a connection even when opening fails, so the close is outside the if;
    // closing null does nothing.
    sqlite3_close(db);
    return rows;
}

std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // rfind with position 0 can only match at the very start, which makes this a test for the
        // prefix.
        if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class SettingsFolder : public testing::Test {
protected:
    fs::path File() const { return folder_ / SettingsStore::kFileName; }

    test_support::ScratchFolder scratch_{"settings"};
    // Refers into scratch_, so it must stay declared after it: members are initialised in order of
    // declaration.
    const fs::path& folder_ = scratch_.path();
};

// The same behaviour whether the store is on disk or in memory.
class SettingsStoreKinds : public SettingsFolder, public testing::WithParamInterface<bool> {
protected:
    // Neither of the two nested folders exists yet, so the on-disk kind also shows that Open
    // creates the missing parents.
    SettingsStore Make() const { return GetParam() ? SettingsStore::Open(folder_ / "nested" / "deeper") : SettingsStore::InMemory(); }
};

TEST_P(SettingsStoreKinds, StoresReadsAndDeletesIntegers) {
    ScopedLogCapture log;
    SettingsStore store = Make();
    EXPECT_EQ(store.IsPersistent(), GetParam());

    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_EQ(store.GetInt("Level"), 0);
    EXPECT_FALSE(store.HasKey("Level"));

    // The two ends of the int range show that no value is set aside to mean a missing key.
    store.SetInt("Level", 3);
    store.SetInt("Gold", INT_MIN);
    store.SetInt("CarSpawnLevel", INT_MAX);
    store.SetInt("Level", 4);  // overwrite
    EXPECT_EQ(store.GetInt("Level", 1), 4);
    EXPECT_EQ(store.GetInt("Gold"), INT_MIN);
    EXPECT_EQ(store.GetInt("CarSpawnLevel"), INT_MAX);
    EXPECT_TRUE(store.HasKey("Gold"));
    EXPECT_FALSE(store.HasKey("level"));  // keys are case-sensitive

    const std::vector<std::string> sorted{"CarSpawnLevel", "Gold", "Level"};
    EXPECT_EQ(store.Keys(), sorted);
    const std::vector<std::pair<std::string, int>> all{{"CarSpawnLevel", INT_MAX}, {"Gold", INT_MIN}, {"Level", 4}};
    EXPECT_EQ(store.All(), all);

    store.DeleteKey("Gold");
    store.DeleteKey("NeverStored");
    EXPECT_FALSE(store.HasKey("Gold"));
    // A fallback unlike any stored value tells a deleted key from one that is still there.
    EXPECT_EQ(store.GetInt("Gold", -7), -7);
    EXPECT_EQ(store.Keys().size(), 2u);

    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    store.SetInt("Level", 2);  // still usable after a reset
    EXPECT_EQ(store.GetInt("Level", 1), 2);

    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(log.Count(), 0u);
}

// The first write of a key in the middle of play (the first upgrade) allocates nothing once the key
// has been read (at the level's start), and changes nothing of what is read.
TEST_P(SettingsStoreKinds, AKeyReadBeforeItsFirstWriteIsWrittenWithoutAllocating) {
    SettingsStore store = Make();
    EXPECT_EQ(store.GetInt("CarSpawnLevel", 0), 0);
    EXPECT_FALSE(store.HasKey("CarSpawnLevel"));
    // Counted only after Make and the two reads, whose own allocations are allowed; from here to
    // the next count SetInt is the only store call.
    const std::size_t before = AllocationCounter::Count();
    store.SetInt("CarSpawnLevel", 2);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(store.GetInt("CarSpawnLevel", 0), 2);
    // The read alone must not list the key, and the write must list it once.
    EXPECT_EQ(store.All().size(), 1u);
}

TEST_P(SettingsStoreKinds, KeysAreDataNeverSql) {
    SettingsStore store = Make();
    const std::vector<std::string> keys{
        "a'; DROP TABLE settings; --", "\"quoted\"", "' OR '1'='1", "%", "_", "", "with space", "Münze", "LevelSucceed_12",
    };
    // Values start at 100, so each key has its own number and none equals the -1 that GetInt gives
    // for a miss: "%" at index 3 holds 103.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];

    std::vector<std::string> expected = keys;
    // std::string compares byte by byte, so Keys must use byte order too: "LevelSucceed_12" comes
    // before "Münze", and "_" before the key that starts with a small a.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store.Keys(), expected);

    store.DeleteKey("%");  // would match everything if it reached a LIKE
    EXPECT_EQ(store.Keys().size(), keys.size() - 1);
    EXPECT_TRUE(store.HasKey("_"));
}

INSTANTIATE_TEST_SUITE_P(OnDiskAndInMemory, SettingsStoreKinds, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "OnDisk" : "InMemory"; });

// The inner scope closes the first store, so the second can only know the values from the file.
// Temp is written and deleted in one session to show that a deletion lasts as well.
TEST_F(SettingsFolder, ValuesOutliveTheStoreThatWroteThem) {
    {
        SettingsStore store = SettingsStore::Open(folder_);
        EXPECT_EQ(store.FilePath(), File());
        store.SetInt("Level", 5);
        store.SetInt("PreviousLevel", 2);
        store.SetInt("a'; DROP TABLE settings; --", 1);
        store.SetInt("Temp", 9);
        store.DeleteKey("Temp");
    }
    SettingsStore reopened = SettingsStore::Open(folder_);
    EXPECT_EQ(reopened.GetInt("Level", 1), 5);
    EXPECT_EQ(reopened.GetInt("PreviousLevel"), 2);
    EXPECT_EQ(reopened.GetInt("a'; DROP TABLE settings; --"), 1);
    EXPECT_FALSE(reopened.HasKey("Temp"));

    reopened.DeleteAll();
    // The store that deleted everything is still open here, so the deletion must have reached the
    // file without waiting for a close.
    EXPECT_TRUE(SettingsStore::Open(folder_).Keys().empty());
}

// Both stores stay open and take turns writing, so a store that answered from values it had read
// earlier would miss the other's changes.
TEST_F(SettingsFolder, TwoStoresOnOneFolderSeeEachOthersWrites) {
    SettingsStore first = SettingsStore::Open(folder_);
    SettingsStore second = SettingsStore::Open(folder_);
    for (int i = 0; i < 20; ++i) {
        first.SetInt("first_" + std::to_string(i), i);
        second.SetInt("second_" + std::to_string(i), -i);
        first.SetInt("shared", i);
        second.SetInt("shared", 1000 + i);
    }
    EXPECT_EQ(first.GetInt("second_19"), -19);
    EXPECT_EQ(second.GetInt("first_19"), 19);
    // In the last round i is 19: the first store writes 19, then the second writes 1000 + 19.
    EXPECT_EQ(first.GetInt("shared"), 1019);  // the last write wins, whoever made it

    const SettingsStore third = SettingsStore::Open(folder_);
    // 20 keys from each store and the one they share.
    EXPECT_EQ(third.Keys().size(), 41u);
}

// Eight children and the parent race to create and fill one file. The children are forked before
// the parent opens its store, because an SQLite connection must not be carried across a fork.
TEST_F(SettingsFolder, ProcessesStartingOnAFreshFolderAtOnceLoseNothing) {
    constexpr int kChildren = 8;
    constexpr int kWrites = 20;
    const fs::path folder = folder_;
    // Each process opens the store as soon as the gate opens, so their first look at the new file
    // overlaps; any warning or error (a fresh file taken for damage, say) fails it.
    auto writeMany = [&](const std::string& prefix) {
        // The capture is made inside each process, so a child judges its own log and can pass the
        // verdict on only through its exit code.
        ScopedLogCapture log;
        SettingsStore store = SettingsStore::Open(folder);
        for (int i = 0; i < kWrites; ++i) store.SetInt(prefix + std::to_string(i), i);
        return store.IsPersistent() && store.Save() && log.Count() == 0;
    };

    int gate[2];
    // The pipe serves as a starting gate. No byte is ever written to it: a read blocks while some
    // process holds the write end and returns 0 once the last holder closes it.
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The child inherits the write end too. If it kept that copy open, its own read below
            // would never see the end of the pipe.
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) > 0) {
            }
            // _exit leaves at once, without running the exit handlers or flushing the stdio
            // buffers copied from the parent, and keeps the child from going on into the rest of
            // the test run.
            _exit(writeMany("child" + std::to_string(c) + "_") ? 0 : 1);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate
    // The parent writes while the children do and checks its result without stopping, so that the
    // children are still waited for if it failed.
    const bool parentOk = writeMany("parent_");

    EXPECT_TRUE(parentOk);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to read, so this is checked before
        // WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const SettingsStore store = SettingsStore::Open(folder_);
    // Nine writers with 20 keys each make 180; the prefixes keep the keys apart, so a smaller
    // count means a lost write.
    EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>((kChildren + 1) * kWrites));
    EXPECT_EQ(store.GetInt("child7_19", -1), 19);
    EXPECT_EQ(store.GetInt("parent_19", -1), 19);
    EXPECT_TRUE(DamagedCopies(folder_).empty());
}

// One way to spoil a settings file. The function gets the path of a well-formed, filled file that
// no store has open.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

class DamagedSettings : public SettingsFolder, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettings, AreSetAsideWithAWarningAndPlayStartsFromDefaults) {
    {
        SettingsStore store = SettingsStore::Open(folder_);
        // The number and length of the keys make the file big: 300 keys of at least 44 characters
        // are over 13,000 bytes of text, enough for the CorruptPages case, which needs more than
        // 8192.
        for (int i = 0; i < 300; ++i) store.SetInt("Key" + std::to_string(i) + std::string(40, 'x'), i);
    }
    GetParam().damage(File());
    // Read after the damage and before the reopening, as the bytes the copy set aside must match.
    const std::string damagedBytes = ReadFile(File());

    {
        ScopedLogCapture log;
        SettingsStore store = SettingsStore::Open(folder_);
        EXPECT_EQ(log.Count(LogKind::Warning), 1u);
        EXPECT_EQ(log.Count(LogKind::Error), 0u);
        EXPECT_TRUE(log.Contains(LogKind::Warning, File().string()));

        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("Level", 2);
    }

    const auto copies = DamagedCopies(folder_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damagedBytes);  // kept as it was, for whoever wants to look

    ScopedLogCapture log;
    // The second opening must be silent and find the 2, which shows that the replacement file is
    // itself a sound store.
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level", 1), 2);
    EXPECT_EQ(log.Count(), 0u);
}

// The cases run from bytes that are no database at all to well-formed databases whose tables,
// values or version the store must refuse. Each must end in the same way: one warning, one copy,
// an empty store.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSettings,
    testing::Values(
        DamageCase{"GarbageBytes", [](const fs::path& file) { WriteFile(file, std::string(4096, '\x5a') + "not a database"); }},
        DamageCase{"TruncatedHeader",
                   [](const fs::path& file) { WriteFile(file, std::string("SQLite format 3\0", 16) + std::string(84, '\xff')); }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& file) {
                       // Removed first so that SQLite builds a new database, valid in itself but
                       // with no settings table.
                       fs::remove(file);
                       RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)");
                   }},
        DamageCase{"WrongColumns",
                   [](const fs::path& file) {
                       // The table keeps its name and its column names; only the type of value
                       // differs, so looking for the names alone would not catch it.
                       RunSql(file, "DROP TABLE settings; CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT)");
                   }},
        DamageCase{"ValueBreakingTheTableRules",
                   [](const fs::path& file) {
                       RunSql(file, "PRAGMA ignore_check_constraints = ON; UPDATE settings SET value = 'lots' WHERE key = (SELECT min(key) FROM settings)");
                   }},
        DamageCase{"NewerSchemaVersion", [](const fs::path& file) { RunSql(file, "PRAGMA user_version = 7"); }},
        DamageCase{"CorruptPages",
                   [](const fs::path& file) {
                       std::string bytes = ReadFile(file);
                       ASSERT_GT(bytes.size(), 8192u);
                       // Overwrites bytes 4104 to 8191 and leaves the first 4096, with the
                       // database header, intact, so the file still looks like SQLite at its
                       // start. The pattern is the same on every run: at 4104 the product is
                       // 151848, whose low byte is 40.
                       for (std::size_t i = 4096 + 8; i < 8192; ++i) bytes[i] = static_cast<char>(i * 37);
                       WriteFile(file, bytes);
                   }}),
    [](const testing::TestParamInfo<DamageCase>& test) { return test.param.name; });

// SQLite takes a file of zero length for a new, empty database, so the store must fill it in place
// without a warning or a copy.
TEST_F(SettingsFolder, AnEmptyFileIsAFreshStoreNotDamage) {
    WriteFile(File(), "");
    ScopedLogCapture log;
    SettingsStore store = SettingsStore::Open(folder_);
    store.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level"), 4);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(DamagedCopies(folder_).empty());
}

TEST_F(SettingsFolder, RepeatedDamageKeepsEveryCopy) {
    ScopedLogCapture log;
    WriteFile(File(), "first garbage, long enough to be more than a header......................................");
    // The temporary store is closed at the end of this statement, so the next WriteFile spoils a
    // file that nobody has open.
    SettingsStore::Open(folder_).SetInt("Level", 3);
    WriteFile(File(), "second garbage, also long enough to be more than a header...............................");
    SettingsStore::Open(folder_);
    EXPECT_EQ(DamagedCopies(folder_).size(), 2u);  // both within the same second, neither overwritten
    EXPECT_EQ(log.Count(LogKind::Warning), 2u);
}

TEST_F(SettingsFolder, AJournalBesideADamagedFileNeverReachesTheFreshOne) {
    const std::string garbage(2048, 'g');
    WriteFile(File(), garbage);
    // SQLite looks under this name for the rollback journal of settings.db and may play it back
    // into the database, so a leftover from the damaged file must not lie beside the new one.
    WriteFile(folder_ / "settings.db-journal", std::string(2048, 'j'));
    ScopedLogCapture log;
    SettingsStore store = SettingsStore::Open(folder_);
    store.SetInt("Level", 6);
    EXPECT_FALSE(fs::exists(folder_ / "settings.db-journal"));
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level"), 6);
    bool kept = false;
    // Searches for the garbage among the copies without counting them, so the test holds however
    // many files were set aside.
    for (const fs::path& copy : DamagedCopies(folder_)) kept = kept || ReadFile(copy) == garbage;
    EXPECT_TRUE(kept);
}

TEST_F(SettingsFolder, AnUnusableFolderFallsBackToMemoryWithAnError) {
    WriteFile(folder_ / "plain-file", "x");
    ScopedLogCapture log;
    // No folder can be made below a plain file, whatever rights the user has, so this failure is
    // certain on any machine that runs the test.
    SettingsStore store = SettingsStore::Open(folder_ / "plain-file" / "crushlane");
    EXPECT_EQ(log.Count(LogKind::Error), 1u);
    EXPECT_TRUE(log.Contains(LogKind::Error, "plain-file"));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.FilePath().empty());
    store.SetInt("Level", 8);  // the session still plays
    EXPECT_EQ(store.GetInt("Level", 1), 8);
    // The file in the way must be left untouched, not removed to make room for the folder.
    EXPECT_EQ(ReadFile(folder_ / "plain-file"), "x");
}

// Follows one store through a lock held by another connection: refused writes are kept in memory,
// Save fails while the lock lasts, and the first Save after it brings everything to the file.
TEST_F(SettingsFolder, ALockedFileHoldsChangesInMemoryUntilItIsFree) {
    SettingsStore store = SettingsStore::Open(folder_, 20ms);
    store.SetInt("Level", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends. It changes
    // nothing itself, so the COMMIT below only lets go of the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ScopedLogCapture log;
    store.SetInt("Level", 3);
    store.SetInt("Gold", 50);
    // Level is set, deleted and set again while locked, so what is held must end at the last
    // change, 4. Keeping the deletion, or the earlier 3, would show up in the checks below.
    store.DeleteKey("Level");
    store.SetInt("Level", 4);
    EXPECT_EQ(log.Count(LogKind::Warning), 1u);  // one report for the whole locked spell
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("Level"), 4);  // the session sees its own writes
    EXPECT_EQ(store.GetInt("Gold"), 50);
    EXPECT_FALSE(store.Save());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // A store of its own has nothing in memory, so these values can only come from the file.
    const SettingsStore reader = SettingsStore::Open(folder_);
    EXPECT_EQ(reader.GetInt("Level"), 4);
    EXPECT_EQ(reader.GetInt("Gold"), 50);
}

TEST_F(SettingsFolder, ChangesHeldBackByALockAreSavedWhenTheStoreCloses) {
    std::optional<SettingsStore> store = SettingsStore::Open(folder_, 20ms);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture log;
        // The order matters: if the deletion were applied after the write when the held changes
        // are saved, the 9 would be lost.
        store->DeleteAll();
        store->SetInt("Level", 9);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No Save is called after the lock is gone, so closing the store is the last chance to write
    // what it holds. The optional lets the test choose that moment.
    store.reset();
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level"), 9);
}

// A locked file can't be read, but it is not damaged. The store must play in memory and report an
// error, while the file stays in place with its 5 for the next opening.
TEST_F(SettingsFolder, AFileLockedAtOpenIsNotMistakenForDamage) {
    SettingsStore::Open(folder_).SetInt("Level", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture log;
        const SettingsStore store = SettingsStore::Open(folder_, 20ms);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(log.Count(LogKind::Error), 1u);
        EXPECT_TRUE(log.Contains(LogKind::Error, "locked"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(DamagedCopies(folder_).empty());
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level"), 5);
}

// Environment variables for one test, put back afterwards.
class Environment : public testing::Test {
protected:
    // Notes the present value before changing it; a null value removes the variable, which differs
    // from setting it to an empty string.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold after the next setenv or unsetenv.
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Goes backwards because a name set several times has several entries and only its first
        // holds the original. In the test below XDG_DATA_HOME is saved as the original,
        // "/data/xdg", unset and empty; undone forwards, it would end up empty.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // In order of the calls to Set; no string means that the variable did not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Environment, DefaultFolderFollowsTheXdgDataHomeRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all lead to
    // .local/share below HOME, and the name of the game is added in each case.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/lanegame"},
        {nullptr, "/home/ann", "/home/ann/.local/share/lanegame"},
        {"", "/home/ann", "/home/ann/.local/share/lanegame"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/lanegame"},  // relative paths are ignored
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultFolder("lanegame"), fs::path(c.folder)) << (c.xdg != nullptr ? c.xdg : "(unset)");
    }
}

// What crash tests see of a write group's commit: its values while its transaction is open (not
// yet in the file for another reader), then that it committed; single writes are not announced.
TEST_F(SettingsFolder, AGroupsCommitIsAnnouncedOpenWithItsValuesThenDone) {
    SettingsStore store = SettingsStore::Open(folder_);
    std::vector<std::string> seen;
    // Called while the group's transaction is open. Reading the file from here, through another
    // connection, shows what an outside reader would find at that moment.
    store.WatchGroupCommits({[&](const std::vector<std::pair<std::string, int>>& values) {
                                 std::string line = "open";
                                 for (const auto& [key, value] : values) line += " " + key + "=" + std::to_string(value);
                                 seen.push_back(line);
                                 for (const std::string& row : RowsInFile(File())) seen.push_back("in the file: " + row);
                             },
                             [&] { seen.push_back("done"); }});
    // This single write goes to the file without an announcement. It also gives the reader above a
    // row to find: RowsInFile returns nothing on failure, so Coin=5 proves that the file was
    // really read.
    EXPECT_TRUE(store.SetInt("Coin", 5));
    {
        SettingsStore::WriteGroup group(store);
        store.SetInt("PreviousLevel", 2);
        store.SetInt("Level", 4);
        {
            SettingsStore::WriteGroup inner(store);
            store.SetInt("LevelSucceed_3", 1);
        }
        EXPECT_EQ(seen, std::vector<std::string>{}) << "an inner group commits nothing";
    }
    // The outer group never calls Commit; leaving its scope commits it. The values arrive once,
    // sorted by key and not in the order written, with the inner group's key among them.
    EXPECT_EQ(seen, (std::vector<std::string>{"open Level=4 LevelSucceed_3=1 PreviousLevel=2", "in the file: Coin=5",
                                              "done"}));
    EXPECT_EQ(SettingsStore::Open(folder_).GetInt("Level"), 4);
}

}  // namespace
}  // namespace engine
