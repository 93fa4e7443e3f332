#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/log/ScopedLogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "support/ScratchFolder.h"
#include "testkit/FaultyDisk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsOnAFaultyDisk : public testing::Test {
protected:
    // What a restarted game would find on disk: read through a store of its own, on a sound disk.
    std::pair<int, int> OnDisk() {
        disk_.Heal();
        const SettingsStore reader = SettingsStore::Open(folder_);
        return {reader.GetInt("Level", 1), reader.GetInt("PreviousLevel", 0)};
    }

    testkit::FaultyDisk disk_;
    test_support::ScratchFolder scratch_{"faults"};
    const fs::path& folder_ = scratch_.path();
};

TEST_F(SettingsOnAFaultyDisk, AGroupReachesTheFileOnlyWhenItEnds) {
    SettingsStore store = SettingsStore::Open(folder_);
    {
        SettingsStore::WriteGroup group(store);
        EXPECT_TRUE(store.SetInt("PreviousLevel", 2));
        {
            SettingsStore::WriteGroup inner(store);
            EXPECT_TRUE(store.SetInt("Level", 5));
            EXPECT_TRUE(inner.Commit());  // an inner group leaves the commit to the outer one
        }
        EXPECT_EQ(store.GetInt("Level"), 5);  // the group sees its own writes
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(OnDisk(), std::make_pair(1, 0));
        EXPECT_TRUE(group.Commit());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(OnDisk(), std::make_pair(5, 2));
}

struct Fault {
    const char* name;
    std::function<void(testkit::FaultyDisk&)> apply;
    bool reopen;  // the fault is how the file is opened: the game meets it at start
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SettingsFaults : public SettingsOnAFaultyDisk, public testing::WithParamInterface<Fault> {};

// The progress committed before the fault survives; the session plays on what it holds in memory,
// says so once, and never takes a refused write for a saved one.
TEST_P(SettingsFaults, PlayGoesOnInMemoryWithOneWarningAndTheLastCommitSurvives) {
    std::optional<SettingsStore> store = SettingsStore::Open(folder_);
    {
        SettingsStore::WriteGroup group(*store);
        store->SetInt("Level", 3);
        store->SetInt("PreviousLevel", 1);
        ASSERT_TRUE(group.Commit());
    }
    ScopedLogCapture log;
    GetParam().apply(disk_);
    if (GetParam().reopen) {
        store.reset();
        store = SettingsStore::Open(folder_);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Level"), 3);
    }
    {
        SettingsStore::WriteGroup group(*store);
        store->SetInt("PreviousLevel", 2);
        store->SetInt("Level", 4);
        EXPECT_FALSE(group.Commit());
    }
    EXPECT_FALSE(store->SetInt("Gold", 70));
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetInt("PreviousLevel"), 2);
    EXPECT_EQ(store->GetInt("Gold"), 70);
    EXPECT_EQ(log.Count(LogKind::Warning), 1u);
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
    EXPECT_TRUE(log.Contains(LogKind::Warning, "in memory"));

    EXPECT_EQ(OnDisk(), std::make_pair(3, 1));  // OnDisk heals the disk

    if (!GetParam().reopen) {
        // Once the disk takes writes again, the next save brings everything held to the file.
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(OnDisk(), std::make_pair(4, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DiskFullFailedSyncReadOnly, SettingsFaults,
    testing::Values(Fault{"DiskFull", [](testkit::FaultyDisk& disk) { disk.FillUp(); }, false},
                    Fault{"DiskFullMidCommit", [](testkit::FaultyDisk& disk) { disk.FillUp(2); }, false},
                    Fault{"FailedSync", [](testkit::FaultyDisk& disk) { disk.FailSyncs(); }, false},
                    Fault{"LaterSyncFails", [](testkit::FaultyDisk& disk) { disk.FailSyncs(1); }, false},
                    Fault{"ReadOnlyStore", [](testkit::FaultyDisk& disk) { disk.MakeReadOnly(); }, true}),
    [](const testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

// Wherever in a group's commit the disk gives out, the file holds either all of the group or none.
TEST_F(SettingsOnAFaultyDisk, AGroupIsAllOrNothingWhereverTheDiskFails) {
    for (int allowed = 0; allowed < 24; ++allowed) {
        for (const bool syncs : {false, true}) {
            SCOPED_TRACE((syncs ? "syncs allowed: " : "writes allowed: ") + std::to_string(allowed));
            {
                SettingsStore store = SettingsStore::Open(folder_);
                store.SetInt("Level", 3);
                store.SetInt("PreviousLevel", 1);
                ScopedLogCapture log;
                syncs ? disk_.FailSyncs(allowed) : disk_.FillUp(allowed);
                SettingsStore::WriteGroup group(store);
                store.SetInt("PreviousLevel", 2);
                store.SetInt("Level", 4);
                const bool committed = group.Commit();
                const std::pair<int, int> found = OnDisk();
                EXPECT_TRUE(found == std::make_pair(3, 1) || found == std::make_pair(4, 2))
                    << found.first << ", " << found.second;
                if (!committed) {
                    EXPECT_EQ(found, std::make_pair(3, 1));  // a refused commit is not on disk
                }
                store.DeleteAll();
            }
        }
    }
}

}  // namespace
}  // namespace engine
