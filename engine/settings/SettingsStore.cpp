#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Marks the file as ours, so a foreign database that happens to sit at our path is set aside
// rather than written into. "CrLn".
constexpr int kApplicationId = 0x43724C6E;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a kept statement when a use ends. A read statement left unreset would hold its shared
// lock on the file and block every other process's writes.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    void BindKey(int index, std::string_view key) {
        // An empty view may carry a null pointer, which SQLite would bind as NULL.
        const char* text = key.empty() ? "" : key.data();
        sqlite3_bind_text(statement_, index, text, static_cast<int>(key.size()), SQLITE_STATIC);
    }
    void BindInt(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (text.empty() || text == "not an error") text = sqlite3_errstr(code);
    return text;
}

int Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a query whose first column of the first row is an integer (pragmas, counts).
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(raw);
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
    out = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
}

enum class Verdict { Ok, Damaged, Busy, Failed };

struct Attempt {
    Verdict verdict = Verdict::Failed;
    Database db;
    std::string reason;
};

Attempt Reject(Verdict verdict, std::string reason) { return {verdict, nullptr, std::move(reason)}; }

// Classifies an SQLite failure while looking at an existing file: a lock is not damage, and
// neither is running out of memory; anything else means the file cannot be trusted.
Attempt RejectFor(sqlite3* db, int code, const char* what) {
    const std::string reason = std::string(what) + ": " + Describe(db, code);
    if (IsBusy(code)) return Reject(Verdict::Busy, reason);
    if ((code & 0xff) == SQLITE_NOMEM) return Reject(Verdict::Failed, reason);
    return Reject(Verdict::Damaged, reason);
}

Attempt CheckIntegrity(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) return RejectFor(db, code, "integrity check");
    std::string problems;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string row = text != nullptr ? text : "";
        if (row != "ok") problems += (problems.empty() ? "" : "; ") + row;
    }
    if (code != SQLITE_DONE) return RejectFor(db, code, "integrity check");
    if (!problems.empty()) return Reject(Verdict::Damaged, "integrity check: " + problems);
    return {Verdict::Ok, nullptr, {}};
}

Attempt CheckSchema(sqlite3* db) {
    std::int64_t version = 0;
    if (const int code = QueryInt(db, "PRAGMA user_version", version); code != SQLITE_OK) {
        return RejectFor(db, code, "schema");
    }
    if (version != kSchemaVersion) {
        return Reject(Verdict::Damaged, "schema version " + std::to_string(version) + ", expected " +
                                            std::to_string(kSchemaVersion));
    }
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                                  &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) return RejectFor(db, code, "schema");
    std::string columns;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        columns += std::string(name != nullptr ? name : "") + ' ' + (type != nullptr ? type : "") + ' ' +
                   std::to_string(sqlite3_column_int(raw, 2)) + ';';
    }
    if (code != SQLITE_DONE) return RejectFor(db, code, "schema");
    if (columns != "key TEXT 1;value INTEGER 0;") return Reject(Verdict::Damaged, "unexpected settings table");
    return {Verdict::Ok, nullptr, {}};
}

// Gives a new, empty file our schema. Runs under a write lock and looks again once it holds it:
// two processes starting at once on a fresh file must not both create the table.
Attempt Initialise(sqlite3* db) {
    int code = Execute(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) {
        const std::string reason = "creating the settings table: " + Describe(db, code);
        return Reject(IsBusy(code) ? Verdict::Busy : Verdict::Failed, reason);
    }
    std::int64_t applicationId = 0;
    std::int64_t objects = 0;
    code = QueryInt(db, "PRAGMA application_id", applicationId);
    if (code == SQLITE_OK) code = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    Attempt result{Verdict::Ok, nullptr, {}};
    if (code != SQLITE_OK) {
        result = RejectFor(db, code, "schema");
    } else if (applicationId == kApplicationId) {
        result = CheckSchema(db);  // the other process got there first
    } else if (applicationId != 0 || objects != 0) {
        result = Reject(Verdict::Damaged, "not a Crushlane settings file");
    } else {
        const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                    "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        code = Execute(db, kCreateSchema);
        if (code == SQLITE_OK) code = Execute(db, pragmas.c_str());
        if (code != SQLITE_OK) {
            result = Reject(IsBusy(code) ? Verdict::Busy : Verdict::Failed,
                            "creating the settings table: " + Describe(db, code));
        }
    }
    if (result.verdict == Verdict::Ok) {
        code = Execute(db, "COMMIT");
        if (code != SQLITE_OK) {
            result = Reject(IsBusy(code) ? Verdict::Busy : Verdict::Failed,
                            "creating the settings table: " + Describe(db, code));
        }
    }
    if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
    return result;
}

Attempt TryOpen(const std::string& name, std::chrono::milliseconds busyTimeout, bool fileExisted) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);  // closed on every path, failed opens included
    if (code != SQLITE_OK) {
        const std::string reason = "opening: " + Describe(raw, code);
        // A file that exists but cannot be opened is unreadable, which is damage as far as play goes.
        return Reject(fileExisted ? Verdict::Damaged : Verdict::Failed, reason);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));

    enum class Owner { Ours, Empty, Foreign };
    Owner owner = Owner::Foreign;
    {
        // Every check reads one snapshot: a process creating the file meanwhile is seen either not
        // at all or completely, never as a table without our mark.
        if (const int begun = Execute(raw, "BEGIN"); begun != SQLITE_OK) return RejectFor(raw, begun, "opening");
        Attempt checked = CheckIntegrity(raw);
        std::int64_t applicationId = 0;
        std::int64_t objects = 0;
        if (checked.verdict == Verdict::Ok) {
            int query = QueryInt(raw, "PRAGMA application_id", applicationId);
            if (query == SQLITE_OK) query = QueryInt(raw, "SELECT count(*) FROM sqlite_schema", objects);
            if (query != SQLITE_OK) checked = RejectFor(raw, query, "schema");
        }
        if (checked.verdict == Verdict::Ok) {
            if (applicationId == kApplicationId) {
                owner = Owner::Ours;
                checked = CheckSchema(raw);
            } else if (applicationId == 0 && objects == 0) {
                owner = Owner::Empty;
            }
        }
        if (sqlite3_get_autocommit(raw) == 0) Execute(raw, "ROLLBACK");  // a read: nothing to keep
        if (checked.verdict != Verdict::Ok) return checked;
    }
    if (owner == Owner::Foreign) return Reject(Verdict::Damaged, "not a Crushlane settings file");
    if (owner == Owner::Empty) {
        if (Attempt created = Initialise(raw); created.verdict != Verdict::Ok) return created;
    }
    return {Verdict::Ok, std::move(db), {}};
}

// Renames a damaged file (and any journal beside it, which belongs to it and would otherwise be
// replayed into the fresh file) to <file>.damaged-<unix time>[-n]. Returns the new name, or empty.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error) {
    namespace fs = std::filesystem;
    const std::string stem = file.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target = stem;
    for (int n = 1; fs::exists(fs::symlink_status(target)); ++n) target = stem + "-" + std::to_string(n);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path sibling = file.string() + suffix;
        if (fs::exists(fs::symlink_status(sibling))) {
            fs::rename(sibling, target.string() + suffix, error);
            if (error) return {};
        }
    }
    fs::rename(file, target, error);
    if (error) return {};
    return target;
}

}  // namespace

class SettingsStore::Impl {
public:
    Impl(Database database, std::filesystem::path filePath) : db_(std::move(database)), file_(std::move(filePath)) {
        if (!db_) return;
        const bool prepared = Prepare(select_, "SELECT value FROM settings WHERE key = ?1") &&
                              Prepare(upsert_,
                                      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
                              Prepare(remove_, "DELETE FROM settings WHERE key = ?1") &&
                              Prepare(removeAll_, "DELETE FROM settings") &&
                              Prepare(list_, "SELECT key, value FROM settings ORDER BY key") &&
                              Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") &&
                              Prepare(rollback_, "ROLLBACK");
        if (!prepared) {
            Log::Error("settings: cannot use " + Name() + " (" + sqlite3_errmsg(db_.get()) +
                       "); progress is kept in memory only this session");
            DropDatabase();
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        groupDepth_ = 0;  // a group left open still saves what it holds
        if (!db_ || !HasPending()) return;
        if (!Flush()) {
            Log::Error("settings: " + std::to_string(pendingCount_ + (clearAll_ ? 1 : 0)) +
                       " change(s) could not be saved to " + Name());
        }
    }

    std::optional<int> Read(std::string_view key) {
        auto it = changes_.find(key);
        // A key read gets its entry now (not pending: reads still go to the file), so that its first
        // write, often in the middle of play (the first upgrade), allocates nothing.
        if (it == changes_.end()) it = changes_.emplace(std::string(key), Change{}).first;
        if (it->second.pending) return it->second.value;
        if (clearAll_ || !db_) return std::nullopt;
        StatementUse use(select_.get());
        use.BindKey(1, key);
        const int code = use.Step();
        if (code == SQLITE_DONE) return std::nullopt;
        if (code != SQLITE_ROW) {
            ReportFailure("read \"" + std::string(key) + "\" from", code);
            return std::nullopt;
        }
        return IntegerColumn(use.get(), 0, key);
    }

    bool Write(std::string_view key, std::optional<int> value) {
        auto it = changes_.find(key);
        if (it == changes_.end()) it = changes_.emplace(std::string(key), Change{}).first;
        if (!it->second.pending) ++pendingCount_;
        it->second = Change{value, true};
        return groupDepth_ > 0 || Flush();
    }

    bool Clear() {
        ForgetPending();
        clearAll_ = true;
        return groupDepth_ > 0 || Flush();
    }

    void BeginGroup() { ++groupDepth_; }
    bool EndGroup() {
        if (groupDepth_ > 0) --groupDepth_;
        return groupDepth_ > 0 || Flush(/*grouped=*/true);
    }

    void Watch(GroupCommitWatch watch) { watch_ = std::move(watch); }

    // Every pending change in one transaction, so a half-applied batch never reaches the file.
    // Inside a group nothing is written: the group's end commits.
    bool Flush(bool grouped = false) {
        if (!HasPending()) return true;
        if (groupDepth_ > 0) return false;
        if (!db_) return false;
        int code = StatementUse(begin_.get()).Step();
        bool ok = code == SQLITE_DONE;
        if (ok && clearAll_) {
            code = StatementUse(removeAll_.get()).Step();
            ok = code == SQLITE_DONE;
        }
        for (auto it = changes_.begin(); ok && it != changes_.end(); ++it) {
            if (!it->second.pending) continue;
            const std::optional<int>& value = it->second.value;
            StatementUse use(value ? upsert_.get() : remove_.get());
            use.BindKey(1, it->first);
            if (value) use.BindInt(2, *value);
            code = use.Step();
            ok = code == SQLITE_DONE;
        }
        if (ok && grouped && watch_.beforeCommit) {
            std::vector<std::pair<std::string, int>> values;
            for (const auto& [key, change] : changes_) {
                if (change.pending && change.value) values.emplace_back(key, *change.value);
            }
            watch_.beforeCommit(values);
        }
        if (ok) {
            code = StatementUse(commit_.get()).Step();
            ok = code == SQLITE_DONE;
        }
        if (ok && grouped && watch_.afterCommit) watch_.afterCommit();
        if (!ok) {
            if (sqlite3_get_autocommit(db_.get()) == 0) StatementUse(rollback_.get()).Step();
            ReportFailure("save to", code);
            return false;
        }
        ForgetPending();
        clearAll_ = false;
        failureReported_ = false;
        return true;
    }

    std::map<std::string, int, std::less<>> Snapshot() {
        std::map<std::string, int, std::less<>> all;
        if (db_ && !clearAll_) {
            StatementUse use(list_.get());
            int code;
            while ((code = use.Step()) == SQLITE_ROW) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(use.get(), 0));
                const std::string key(text != nullptr ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 0)));
                if (const std::optional<int> value = IntegerColumn(use.get(), 1, key)) all.emplace(key, *value);
            }
            if (code != SQLITE_DONE) ReportFailure("list", code);
        }
        for (const auto& [key, change] : changes_) {
            if (!change.pending) continue;
            if (const std::optional<int>& value = change.value) {
                all.insert_or_assign(key, *value);
            } else {
                all.erase(key);
            }
        }
        return all;
    }

    bool HasPending() const { return clearAll_ || pendingCount_ > 0; }
    bool IsPersistent() const { return db_ != nullptr && !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }

private:
    bool Prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return code == SQLITE_OK;
    }

    void DropDatabase() {
        rollback_.reset();
        commit_.reset();
        begin_.reset();
        list_.reset();
        removeAll_.reset();
        remove_.reset();
        upsert_.reset();
        select_.reset();
        db_.reset();
        file_.clear();
    }

    // The table's check keeps values to 32-bit integers; a file edited by hand may still hold
    // something else, which reads as absent.
    std::optional<int> IntegerColumn(sqlite3_stmt* statement, int column, std::string_view key) {
        const std::int64_t value = sqlite3_column_int64(statement, column);
        if (sqlite3_column_type(statement, column) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            Log::Warning("settings: \"" + std::string(key) + "\" in " + Name() +
                         " is not a 32-bit integer; using the default");
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

    // One message per run of failures: a file locked for a while must not flood the log.
    void ReportFailure(const std::string& action, int code) {
        if (failureReported_) return;
        failureReported_ = true;
        // A warning, not an error: play goes on with the values in memory, and the last committed
        // progress is still on disk.
        Log::Warning("settings: could not " + action + " " + Name() + " (" + Describe(db_.get(), code) +
                     "); play goes on with the values in memory, the file keeps the last saved progress, and "
                     "saving is tried again on the next change");
    }

    void ForgetPending() {
        for (auto& entry : changes_) entry.second.pending = false;
        pendingCount_ = 0;
    }

    std::string Name() const { return file_.empty() ? std::string("the in-memory settings") : file_.string(); }

    Database db_;  // declared first, so the statements below are finalised before it closes
    Statement select_, upsert_, remove_, removeAll_, list_, begin_, commit_, rollback_;
    std::filesystem::path file_;
    // The keys written so far, each with its last change; a pending one is not yet on disk (a value
    // of nullopt marks a deletion) and reads look there first. Saved entries stay, not pending, so
    // that writing a key again (the coins, on every change) reuses its entry instead of allocating.
    struct Change {
        std::optional<int> value;
        bool pending = false;
    };
    std::map<std::string, Change, std::less<>> changes_;
    std::size_t pendingCount_ = 0;
    bool clearAll_ = false;
    bool failureReported_ = false;
    int groupDepth_ = 0;
    GroupCommitWatch watch_;
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

SettingsStore SettingsStore::Open(const std::filesystem::path& folder, std::chrono::milliseconds busyTimeout) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    const fs::path file = folder / kFileName;
    if (error) {
        Log::Error("settings: cannot create the folder " + folder.string() + " (" + error.message() +
                   "); progress is kept in memory only this session");
        return InMemory();
    }

    Attempt attempt = TryOpen(file.string(), busyTimeout, fs::exists(fs::symlink_status(file)));
    if (attempt.verdict == Verdict::Damaged) {
        const fs::path aside = SetAside(file, error);
        if (aside.empty()) {
            Log::Error("settings: " + file.string() + " is damaged (" + attempt.reason + ") and cannot be moved aside (" +
                       error.message() + "); progress is kept in memory only this session");
            return InMemory();
        }
        Log::Warning("settings: " + file.string() + " is damaged (" + attempt.reason + "); moved it to " +
                     aside.string() + " and starting from defaults");
        attempt = TryOpen(file.string(), busyTimeout, false);
    }
    if (attempt.verdict == Verdict::Busy) {
        Log::Error("settings: " + file.string() + " is locked by another program (" + attempt.reason +
                   "); progress is kept in memory only this session");
        return InMemory();
    }
    if (attempt.verdict != Verdict::Ok) {
        Log::Error("settings: cannot use " + file.string() + " (" + attempt.reason +
                   "); progress is kept in memory only this session");
        return InMemory();
    }
    return SettingsStore(std::make_unique<Impl>(std::move(attempt.db), file));
}

SettingsStore SettingsStore::InMemory() {
    Attempt attempt = TryOpen(":memory:", kDefaultBusyTimeout, false);
    if (attempt.verdict != Verdict::Ok) {
        // Without SQLite at all the pending changes alone still make a working store.
        Log::Error("settings: cannot create an in-memory database (" + attempt.reason + ")");
    }
    return SettingsStore(std::make_unique<Impl>(std::move(attempt.db), std::filesystem::path()));
}

std::filesystem::path SettingsStore::DefaultFolder(std::string_view applicationName) {
    namespace fs = std::filesystem;
    // Relative XDG paths are to be ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / applicationName;
    }
    fs::path home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        home = entry->pw_dir;
    }
    if (home.empty()) return fs::path(std::string(applicationName) + "-data");
    return home / ".local" / "share" / applicationName;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return impl_->Read(key).value_or(defaultValue);
}

bool SettingsStore::SetInt(std::string_view key, int value) { return impl_->Write(key, value); }

bool SettingsStore::HasKey(std::string_view key) const { return impl_->Read(key).has_value(); }

bool SettingsStore::DeleteKey(std::string_view key) { return impl_->Write(key, std::nullopt); }

bool SettingsStore::DeleteAll() { return impl_->Clear(); }

void SettingsStore::BeginGroup() { impl_->BeginGroup(); }

void SettingsStore::WatchGroupCommits(GroupCommitWatch watch) { impl_->Watch(std::move(watch)); }

bool SettingsStore::EndGroup() { return impl_->EndGroup(); }

SettingsStore::WriteGroup::WriteGroup(SettingsStore& store) : store_(store) { store_.BeginGroup(); }

SettingsStore::WriteGroup::~WriteGroup() { Commit(); }

bool SettingsStore::WriteGroup::Commit() {
    if (!open_) return !store_.HasUnsavedChanges();
    open_ = false;
    return store_.EndGroup();
}

bool SettingsStore::Save() { return impl_->Flush(); }

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : impl_->Snapshot()) keys.push_back(entry.first);
    return keys;
}

std::vector<std::pair<std::string, int>> SettingsStore::All() const {
    const auto all = impl_->Snapshot();
    return {all.begin(), all.end()};
}

bool SettingsStore::IsPersistent() const { return impl_->IsPersistent(); }

bool SettingsStore::HasUnsavedChanges() const { return impl_->HasPending(); }

const std::filesystem::path& SettingsStore::FilePath() const { return impl_->File(); }

}  // namespace engine
