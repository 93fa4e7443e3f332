#pragma once

#include <ostream>

namespace crushlane {

// A subcommand of the crushlane executable. Each registers itself on the CLI::App in its
// constructor; after parsing, main runs the one the command line chose.
class Command {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    virtual bool Selected() const = 0;
    // The process exit code: 0 done, 1 failed, 2 bad usage.
    virtual int Run(std::ostream& out, std::ostream& err) = 0;
};

}  // namespace crushlane
