#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Command.h"

namespace crushlane {

// Runs the game headless with an automatic player: a fixed frame time, a seed, a frame count and
// a trace of what happened, so that the same run gives the same trace every time.
class SimCommand : public Command {
public:
    SimCommand(CLI::App& app, const AppOptions& options);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    const AppOptions& options_;
    CLI::App* command_;
    int frames_ = 3600;
    std::uint32_t seed_ = 1;
    float winChance_ = 0.75f;
    bool persist_ = false;
};

}  // namespace crushlane
