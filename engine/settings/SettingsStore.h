#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Stored settings: 32-bit integers under string keys, kept across restarts in an SQLite file.
//
// Every write is its own committed transaction, so a crash loses nothing already written and never
// leaves a torn file. The file uses SQLite's rollback journal (a single file at rest, the safest
// mode on odd filesystems) with a busy timeout, so a second process on the same file waits its
// turn instead of failing. If the file stays locked past the timeout, the change is kept in memory,
// reads see it, and the next write or Save() tries again.
//
// Several keys that belong together (a level-up's "Level" and "PreviousLevel") are written inside
// one WriteGroup: they reach the file in one transaction, so a crash leaves all of them or none.
//
// When the disk refuses a write (full, failing, read-only), the change stays in memory, reads see
// it, one warning is logged for the run of failures, and the next write or Save() tries again;
// what was last committed is left as it was. Writes answer whether they reached the disk.
//
// Opening never fails: a damaged file is renamed aside (settings.db.damaged-<unix time>, never
// deleted) with a warning and play starts from defaults on a fresh file; if no file can be used at
// all, an error is logged and the store lives in memory for the session.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    // <folder>/settings.db; the folder is created as needed.
    static SettingsStore Open(const std::filesystem::path& folder,
                              std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    static SettingsStore InMemory();
    // Where an application keeps its data: $XDG_DATA_HOME/<applicationName>, else
    // $HOME/.local/share/<applicationName>. The name comes from the application, never the engine.
    static std::filesystem::path DefaultFolder(std::string_view applicationName);

    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    ~SettingsStore();  // tries once more to save changes still held in memory

    // Holds the store's writes back until the outermost group ends (or Commit()), then commits them
    // in one transaction. Groups nest; reads inside a group see its writes.
    class WriteGroup {
    public:
        explicit WriteGroup(SettingsStore& store);
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;
        ~WriteGroup();
        // Ends the group now. True when everything written so far is on disk (for an inner
        // group, when nothing is left to save yet: the outer group commits).
        bool Commit();

    private:
        SettingsStore& store_;
        bool open_ = true;
    };

    // For crash tests (`sim --commit-pause`): told of every transaction that commits a write group,
    // once the group's writes are in it and before it commits (with the values it sets), and once
    // it has committed.
    struct GroupCommitWatch {
        std::function<void(const std::vector<std::pair<std::string, int>>& values)> beforeCommit;
        std::function<void()> afterCommit;
    };
    void WatchGroupCommits(GroupCommitWatch watch);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // True once the change is committed to disk (inside a group: once it is held for the group;
    // the group's Commit() answers for the file). False when it is held in memory only.
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes are committed as they happen; this only retries changes a locked file held back.
    // True when nothing is left unsaved.
    bool Save();

    // Sorted by key (byte order).
    std::vector<std::string> Keys() const;
    std::vector<std::pair<std::string, int>> All() const;

    // False for an in-memory store, including the fallback when no file could be used.
    bool IsPersistent() const;
    bool HasUnsavedChanges() const;
    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const;

private:
    class Impl;
    void BeginGroup();
    bool EndGroup();

    explicit SettingsStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;  // null only in a moved-from store
};

}  // namespace engine
