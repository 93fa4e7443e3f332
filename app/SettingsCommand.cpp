#include "app/SettingsCommand.h"

#include <charconv>

#include "engine/settings/SettingsStore.h"

namespace crushlane {

namespace {
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
}  // namespace

SettingsCommand::SettingsCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("settings", "List, read and change the stored progress")) {
    command_->require_subcommand(1);
    list_ = command_->add_subcommand("list", "Print every stored key and its value, sorted by key");
    get_ = command_->add_subcommand("get", "Print a stored value, or the game's default when it is not stored");
    get_->add_option("KEY", key_, "Settings key")->required();
    set_ = command_->add_subcommand("set", "Store a 32-bit integer under a key");
    set_->add_option("KEY", key_, "Settings key")->required();
    set_->add_option("VALUE", value_, "32-bit integer")->required();
    delete_ = command_->add_subcommand("delete", "Remove a stored key");
    delete_->add_option("KEY", key_, "Settings key")->required();
    reset_ = command_->add_subcommand("reset", "Remove every stored key: the game starts over");
}

bool SettingsCommand::Selected() const { return command_->parsed(); }

int SettingsCommand::DefaultFor(std::string_view key) {
    // From the game's table of stored settings: only the level number starts above zero
    // ("PreviousLevel", "CarSpawnLevel", "LevelSucceed_N" and currencies all start at 0).
    return key == "Level" ? 1 : 0;
}

std::optional<int> SettingsCommand::ParseValue(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

int SettingsCommand::Run(std::ostream& out, std::ostream& err) {
    CLI::App* const chosen = command_->get_subcommands().front();
    const std::string prefix = "crushlane: settings " + chosen->get_name() + ": ";

    if (chosen != list_ && chosen != reset_ && key_.empty()) {
        err << prefix << "KEY must not be empty\n";
        return kExitUsage;
    }
    std::optional<int> value;
    if (chosen == set_) {
        value = ParseValue(value_);
        if (!value) {
            err << prefix << "VALUE must be a 32-bit integer, got '" << value_ << "'\n";
            return kExitUsage;
        }
    }

    engine::SettingsStore store = engine::SettingsStore::Open(options_.dataDir);
    // The store falls back to memory so that play goes on; here that would show or change
    // nothing real, so say so and fail.
    if (!store.IsPersistent()) {
        err << prefix << "cannot use the settings in " << options_.dataDir << "\n";
        return kExitFailed;
    }

    if (chosen == list_) {
        for (const auto& [key, stored] : store.All()) out << key << ' ' << stored << '\n';
    } else if (chosen == get_) {
        out << store.GetInt(key_, DefaultFor(key_)) << '\n';
    } else if (chosen == set_) {
        store.SetInt(key_, *value);
    } else if (chosen == delete_) {
        store.DeleteKey(key_);
    } else if (chosen == reset_) {
        store.DeleteAll();
    }
    if (!store.Save()) {
        err << prefix << "could not save to " << store.FilePath().string() << "\n";
        return kExitFailed;
    }
    return 0;
}

}  // namespace crushlane
