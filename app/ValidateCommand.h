#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Command.h"

namespace crushlane {

// `crushlane validate [DIR] [--all] [--dump FILE]`: loads every asset under DIR (by default the
// game's assets folder) and checks the data rules. Prints one line per problem, the causes first
// with what follows from each folded under it (--all: every line), and exits 1, or exits 0 when
// everything is clean. --dump writes the start scene, as loaded, to FILE. --watch checks again
// after every save and prints what changed (see ValidateWatch) until interrupted.
class ValidateCommand : public Command {
public:
    explicit ValidateCommand(CLI::App& app);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // The first "assets" folder holding a project.json found going up from `start`.
    static std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& start);

    // What a check of a folder found.
    struct Outcome {
        std::size_t filesChecked = 0;
        std::size_t problems = 0;
        bool failed = false;
    };
    // Loads every asset under `folder` in a world of its own and checks the data rules, printing
    // the same problem lines as `validate` on `out`.
    static Outcome Check(const std::filesystem::path& folder, std::ostream& out);
    // The problem lines name files as the folder was given, so that editors can jump to them.
    static std::string FilePrefix(const std::filesystem::path& folder);

private:
    std::optional<std::filesystem::path> AssetsFolder() const;
    int Watch(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) const;

    CLI::App* command_;
    std::string folder_;
    std::string dumpFile_;
    bool all_ = false;
    bool watch_ = false;
    int intervalMs_ = 250;
    int polls_ = 0;
};

}  // namespace crushlane
