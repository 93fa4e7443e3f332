#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Command.h"
#include "app/automation/Automation.h"

namespace crushlane {

// The game in a window: the project's start scene, played with the mouse or a finger, on the
// stored progress in the data folder. With --frames it stops by itself after that many frames of
// 1/60 s (and writes --screenshot then), so scripts and CI can look at the window. With --watch
// the game is rebuilt from its files whenever they are saved (see HotReload).
class PlayCommand : public Command {
public:
    PlayCommand(CLI::App& app, const AppOptions& options);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // "540x960" -> 540, 960; none for anything else or a side below 1 pixel.
    static std::optional<std::pair<int, int>> ParseSize(const std::string& text);
    // The one line that says why there is no window and what runs without one.
    static std::string NoDisplayLine(const std::string& why);

private:
    const AppOptions& options_;
    CLI::App* command_;
    int frames_ = 0;
    std::string screenshot_;
    std::string size_ = "540x960";
    bool fullscreen_ = false;
    bool inspector_ = false;
    bool overlay_ = false;
    std::string inspect_;
    std::string assetsFolder_;
    bool watch_ = false;
    std::optional<std::uint32_t> seed_;
    Automation automation_;
};

}  // namespace crushlane
