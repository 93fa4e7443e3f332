/*
 * Declares the settings subcommands and carries out the chosen one on the stored progress. Run
 * checks the arguments first, then the key against the known keys, and only then opens the store,
 * so a refused command never touches it. After the action the store is saved, and a failed save
 * decides the exit code. The known keys come from the game's code and, when an assets folder is
 * found, from its content as well.
 */
#include "app/SettingsCommand.h"

#include <charconv>

#include "app/SimCommand.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "game/level/GameSettingsKeys.h"

namespace crushlane {

SettingsCommand::SettingsCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("settings", "List, read and change the stored progress")) {
    // Exactly one subcommand must be given, which is why Run can take the front of the parsed list
    // without checking it.
    command_->require_subcommand(1);
    command_->add_option("--assets", assetsFolder_, "Assets folder whose keys are known (default: the game's own)")
        ->type_name("DIR");
    list_ = command_->add_subcommand(
        "list", "Print every key the game uses with its stored value or its default, then any other stored key");
    get_ = command_->add_subcommand("get", "Print a stored value, or the game's default when it is not stored");
    get_->add_option("KEY", key_, "Settings key")->required();
    // KEY and --force write to the same members in several subcommands; this does not clash
    // because only one of them is chosen per run.
    get_->add_flag("--force", force_, "Read a key the game does not use");
    set_ = command_->add_subcommand("set", "Store a 32-bit integer under a key");
    set_->add_option("KEY", key_, "Settings key")->required();
    // The value is taken as text so that ParseValue sets the rules and the error can quote what
    // was typed.
    set_->add_option("VALUE", value_, "32-bit integer")->required();
    set_->add_flag("--force", force_, "Store a key the game does not use");
    delete_ = command_->add_subcommand("delete", "Remove a stored key");
    delete_->add_option("KEY", key_, "Settings key")->required();
    reset_ = command_->add_subcommand("reset", "Remove every stored key: the game starts over");
}

bool SettingsCommand::Selected() const { return command_->parsed(); }

int SettingsCommand::DefaultFor(const engine::SettingsKeys& known, std::string_view key) {
    const engine::SettingsKeys::Key* found = known.Find(key);
    return found ? found->defaultValue : 0;
}

engine::SettingsKeys SettingsCommand::KnownKeys() const {
    engine::SettingsKeys keys = game::GameSettingsKeys::FromCode();
    const std::optional<std::filesystem::path> folder =
        assetsFolder_.empty() ? SimCommand::DefaultAssetsFolder() : std::optional(std::filesystem::path(assetsFolder_));
    if (folder) {
        // The world exists only because the database needs one. It is declared first so that the
        // database is destroyed before it.
        engine::World world;
        engine::AssetDatabase database(world, *folder);
        game::GameSettingsKeys::AddFromAssets(keys, database);
    }
    return keys;
}

void SettingsCommand::List(const engine::SettingsKeys& known, const engine::SettingsStore& store, std::ostream& out) {
    const auto stored = store.All();
    for (const engine::SettingsKeys::Key& key : known.All()) {
        bool any = false;
        for (const auto& [name, value] : stored) {
            // A known key can be a pattern that fits several stored names. Each match gets its own
            // line, and the default is printed only when nothing matched.
            if (!known.Matches(key, name)) continue;
            out << name << ' ' << value << '\n';
            any = true;
        }
        if (!any) out << key.pattern << ' ' << key.defaultValue << " (default; " << key.about << ")\n";
    }
    for (const auto& [name, value] : stored) {
        if (!known.Find(name)) out << name << ' ' << value << " (not a key the game uses)\n";
    }
}

std::optional<int> SettingsCommand::ParseValue(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    // from_chars takes neither leading spaces nor a plus sign. "12a" stops before the end and
    // 2147483648 is out of range, so both give nullopt.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

int SettingsCommand::Run(std::ostream& out, std::ostream& err) {
    CLI::App* const chosen = command_->get_subcommands().front();
    const std::string prefix = "crushlane: settings " + chosen->get_name() + ": ";

    // Only list and reset work without a key.
    if (chosen != list_ && chosen != reset_ && key_.empty()) {
        err << prefix << "KEY must not be empty\n";
        return ExitUsage;
    }
    std::optional<int> value;
    if (chosen == set_) {
        value = ParseValue(value_);
        if (!value) {
            err << prefix << "VALUE must be a 32-bit integer, got '" << value_ << "'\n";
            return ExitUsage;
        }
    }

    const engine::SettingsKeys known = KnownKeys();
    // delete is not checked against the known keys, so a leftover key can be removed without
    // --force, an option it does not have.
    if ((chosen == get_ || chosen == set_) && !force_ && !known.Find(key_)) {
        err << prefix << "'" << key_ << "' is not a key the game uses";
        if (const std::string hint = known.Hint(key_); !hint.empty()) err << "; " << hint;
        // The added "s" makes "gets" or "sets", the only two names that reach this line.
        err << " (--force " << chosen->get_name() << "s it anyway)\n";
        return ExitUsage;
    }

    engine::SettingsStore store = engine::SettingsStore::Open(options_.dataDir);
    // The store falls back to memory so that play goes on; here that would show or change
    // nothing real, so say so and fail.
    if (!store.IsPersistent()) {
        err << prefix << "cannot use the settings in " << options_.dataDir << "\n";
        return ExitFailed;
    }

    if (chosen == list_) {
        List(known, store, out);
    } else if (chosen == get_) {
        out << store.GetInt(key_, DefaultFor(known, key_)) << '\n';
    } else if (chosen == set_) {
        // The value is present here: for set, a failed parse has already returned.
        store.SetInt(key_, *value);
    } else if (chosen == delete_) {
        store.DeleteKey(key_);
    } else if (chosen == reset_) {
        store.DeleteAll();
    }
    // This runs after list and get too, so they can also end with a failure after printing their
    // output.
    if (!store.Save()) {
        err << prefix << "could not save to " << store.FilePath().string() << "\n";
        return ExitFailed;
    }
    return 0;
}

}  // namespace crushlane
