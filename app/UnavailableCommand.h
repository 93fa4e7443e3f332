#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "app/Command.h"

namespace crushlane {

// Holds the place of a subcommand this build does not have yet, so --help lists it and running
// it says so plainly instead of doing nothing.
class UnavailableCommand : public Command {
public:
    UnavailableCommand(CLI::App& app, const std::string& name, const std::string& description);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    CLI::App* command_;
};

}  // namespace crushlane
