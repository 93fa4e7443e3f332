#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Command.h"
#include "engine/settings/SettingsKeys.h"

namespace engine {
class SettingsStore;
}

namespace crushlane {

// `crushlane settings list | get KEY | set KEY VALUE | delete KEY | reset`: reads and edits the
// stored progress in the --data-dir folder. The game's keys are known (from its code and its
// assets): `get` and `set` refuse any other key, naming the nearest known one, unless --force.
class SettingsCommand : public Command {
public:
    SettingsCommand(CLI::App& app, const AppOptions& options);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // What the game reads for a key that is not stored, so `get` shows what play would see.
    static int DefaultFor(const engine::SettingsKeys& known, std::string_view key);
    // A whole-string decimal 32-bit integer; nullopt for anything else.
    static std::optional<int> ParseValue(std::string_view text);

private:
    // The keys the game uses: its code's and those its assets name.
    engine::SettingsKeys KnownKeys() const;
    // Every known key with its stored value or its default, then stored keys the game does not use.
    static void List(const engine::SettingsKeys& known, const engine::SettingsStore& store, std::ostream& out);

    const AppOptions& options_;
    CLI::App* command_;
    CLI::App* list_;
    CLI::App* get_;
    CLI::App* set_;
    CLI::App* delete_;
    CLI::App* reset_;
    std::string assetsFolder_;
    bool force_ = false;
    std::string key_;
    std::string value_;
};

}  // namespace crushlane
