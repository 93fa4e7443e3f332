#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Command.h"
#include "app/automation/Automation.h"

namespace engine {
class AssetDatabase;
class SettingsStore;
class World;
}  // namespace engine

namespace crushlane {

// Runs the game headless with an automatic player: a fixed frame time, a seed, a frame count and
// a trace of what happened, so that the same run gives the same trace every time. The game is the
// project's start scene from the assets folder; without one, the level loop built in code.
class SimCommand : public Command {
public:
    SimCommand(CLI::App& app, const AppOptions& options);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // The game's own assets folder: the source tree's, else one next to (or above) the binary.
    static std::optional<std::filesystem::path> DefaultAssetsFolder();

private:
    // Loads the start scene into the live scene; false, with the problems on `err`, when it does
    // not load.
    bool LoadStartScene(engine::AssetDatabase& database, const std::filesystem::path& folder, std::ostream& out,
                        std::ostream& err) const;

    // The assets folder to play, or none for the level loop built in code; false, with the problem
    // on `err`, when the named folder is not one.
    bool ChooseContent(std::optional<std::filesystem::path>& folder, std::ostream& err, int& exitCode) const;

    // Runs the data rules on `folder`; false, with validate's lines on `err`, when they fail.
    bool PassesValidation(const std::filesystem::path& folder, std::ostream& err) const;
    // The progress to play on: the replay's, the stored one (--persist), or a fresh one; with
    // --level, a copy of it that starts at that level, so that the stored progress is untouched.
    std::unique_ptr<engine::SettingsStore> StartProgress() const;
    // --commit-pause: each grouped commit of the progress is written to `out` and held open.
    void AnnounceGroupCommits(engine::SettingsStore& progress, std::ostream& out) const;

    const AppOptions& options_;
    CLI::App* command_;
    CLI::Option* framesOption_ = nullptr;
    CLI::Option* levelOption_ = nullptr;
    bool noValidate_ = false;
    Automation automation_;
    bool noAutoPlayer_ = false;
    int frames_ = 3600;
    std::uint32_t seed_ = 1;
    float winChance_ = 0.75f;
    bool persist_ = false;
    int commitPauseMs_ = 0;
    std::string assetsFolder_;
    bool builtIn_ = false;
    std::string dumpFile_;
    int startLevel_ = 0;
    float skill_ = 1.0f;
    std::string resultFile_;
    bool countAllocations_ = false;
    int warmUpFrames_ = 1200;
    int allocationTraces_ = 0;
};

}  // namespace crushlane
