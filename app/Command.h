#pragma once

#include <ostream>

namespace crushlane {

// The process exit codes of a command besides 0 (done).
inline constexpr int ExitFailed = 1;  // the command ran and what it checked or did failed
inline constexpr int ExitUsage = 2;   // the command line or what it names is wrong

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
