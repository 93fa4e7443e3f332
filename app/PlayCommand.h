#pragma once

#include <CLI/CLI.hpp>

#include "app/Command.h"

namespace crushlane {

// The game in a window. The renderer is not part of this build yet, so it says what runs today.
class PlayCommand : public Command {
public:
    explicit PlayCommand(CLI::App& app);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    CLI::App* command_;
};

}  // namespace crushlane
