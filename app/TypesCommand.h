#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Command.h"

namespace crushlane {

// `crushlane types [NAME] [--markdown]`: every registered component and data-asset type with its
// described fields (name, kind, default), read from the reflection the loader uses. An unknown
// NAME exits 2 with the closest known names.
class TypesCommand : public Command {
public:
    explicit TypesCommand(CLI::App& app);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    CLI::App* command_;
    std::string name_;
    bool markdown_ = false;
};

}  // namespace crushlane
