#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/BalanceCommand.h"
#include "app/Command.h"
#include "app/PlayCommand.h"
#include "app/SettingsCommand.h"
#include "app/SimCommand.h"
#include "app/SoakCommand.h"
#include "app/TypesCommand.h"
#include "app/UnavailableCommand.h"
#include "app/ValidateCommand.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"

namespace {

// Usage errors exit with 2, as command-line tools conventionally do; --help and --version with 0.
int ExitFor(const CLI::App& app, const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Crushlane: merge vehicles, drop them onto lanes, crush the zombies.", crushlane::ApplicationName);
    app.set_version_flag("--version", "crushlane " CRUSHLANE_VERSION);
    app.require_subcommand(1);
    app.fallthrough();  // global options may also follow the subcommand
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string("crushlane: ") + error.what() + "\nRun 'crushlane --help' for more information.\n";
    });

    crushlane::AppOptions options{engine::SettingsStore::DefaultFolder(crushlane::ApplicationName).string()};
    app.add_option("--data-dir", options.dataDir, "Folder of the stored settings")->type_name("DIR")->capture_default_str();

    std::vector<std::unique_ptr<crushlane::Command>> commands;
    // play: the game in a window.
    commands.push_back(std::make_unique<crushlane::PlayCommand>(app, options));
    // sim: the same game headless, scripted or automatic, with a seed and a trace.
    commands.push_back(std::make_unique<crushlane::SimCommand>(app, options));
    // soak: many levels, then pools, errors and memory are judged.
    commands.push_back(std::make_unique<crushlane::SoakCommand>(app));
    // validate: check the asset tree.
    commands.push_back(std::make_unique<crushlane::ValidateCommand>(app));
    // balance: many seeded headless runs per level, summed up in a report.
    commands.push_back(std::make_unique<crushlane::BalanceCommand>(app));
    // types: the component and data-asset types and their fields.
    commands.push_back(std::make_unique<crushlane::TypesCommand>(app));
    // settings: the stored progress.
    commands.push_back(std::make_unique<crushlane::SettingsCommand>(app, options));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ExitFor(app, error);
    }

    try {
        for (const auto& command : commands) {
            if (command->Selected()) return command->Run(std::cout, std::cerr);
        }
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
    return 2;  // unreachable while a subcommand is required
}
