#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Command.h"

namespace crushlane {

// `crushlane settings list | get KEY | set KEY VALUE | delete KEY | reset`: reads and edits the
// stored progress in the --data-dir folder.
class SettingsCommand : public Command {
public:
    SettingsCommand(CLI::App& app, const AppOptions& options);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // What the game reads for a key that is not stored, so `get` shows what play would see.
    static int DefaultFor(std::string_view key);
    // A whole-string decimal 32-bit integer; nullopt for anything else.
    static std::optional<int> ParseValue(std::string_view text);

private:
    const AppOptions& options_;
    CLI::App* command_;
    CLI::App* list_;
    CLI::App* get_;
    CLI::App* set_;
    CLI::App* delete_;
    CLI::App* reset_;
    std::string key_;
    std::string value_;
};

}  // namespace crushlane
