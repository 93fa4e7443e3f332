#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

extern char** environ;

namespace cli_test {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using test_support::LineIn;
using test_support::LineOf;
using test_support::ReadFile;
using test_support::ReplaceInFile;

// The lines of a trace (JSON Lines, each starting with {"frame":N,...) up to the end of frame `last`.
inline std::string TraceUpTo(const std::string& trace, int last) {
    std::string kept;
    std::istringstream in(trace);
    const std::string lead = R"({"frame":)";
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.compare(0, lead.size(), lead), 0) << line;
        if (std::stoi(line.substr(lead.size())) <= last) kept += line + "\n";
    }
    return kept;
}

// Starts the crushlane binary with stdout and stderr going to files (no pipes to drain, so no
// deadlock however much it prints).
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& scratch, const std::string& tag)
        : outPath_(scratch / (tag + ".out")), errPath_(scratch / (tag + ".err")) {
        std::vector<std::string> argv{CRUSHLANE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& arg : argv) raw.push_back(arg.data());
        raw.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        spawned_ = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, raw.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    Process(Process&& other) noexcept
        : outPath_(std::move(other.outPath_)),
          errPath_(std::move(other.errPath_)),
          pid_(other.pid_),
          spawned_(other.spawned_),
          waited_(other.waited_) {
        other.spawned_ = false;
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process& operator=(Process&&) = delete;
    // A process left running by a failed test does not outlive it.
    ~Process() {
        if (spawned_ && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // What the process has written so far.
    std::string OutSoFar() const { return ReadFile(outPath_); }
    std::string ErrSoFar() const { return ReadFile(errPath_); }
    // Sends a signal (SIGINT: Ctrl-C) to a process that runs on by itself.
    void Signal(int signal) const {
        if (spawned_) kill(pid_, signal);
    }

    Result Wait() {
        Result result;
        if (!spawned_) {
            ADD_FAILURE() << "could not start " << CRUSHLANE_BINARY;
            return result;
        }
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        waited_ = true;
        result.out = ReadFile(outPath_);
        result.err = ReadFile(errPath_);
        return result;
    }

private:
    fs::path outPath_;
    fs::path errPath_;
    pid_t pid_ = -1;
    bool spawned_ = false;
    bool waited_ = false;
};

// Waits, a little at a time, for what a running process prints: at most a minute, since a loaded
// machine and the sanitizers make a check slow.
inline bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class Cli : public testing::Test {
protected:
    // A copy of the game's assets in this test's folder, for the test to change.
    fs::path CopyOfGameAssets() const {
        const fs::path copy = scratch_ / "assets";
        fs::copy(fs::path(CRUSHLANE_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
        return copy;
    }
    Result Run(const std::vector<std::string>& args) {
        return Process(args, scratch_.path(), "run" + std::to_string(runs_++)).Wait();
    }
    // A settings command on this test's data folder.
    Result Settings(const std::vector<std::string>& args) {
        std::vector<std::string> full{"--data-dir", dataDir_.string(), "settings"};
        full.insert(full.end(), args.begin(), args.end());
        return Run(full);
    }

    test_support::ScratchFolder scratch_{"cli"};
    const fs::path dataDir_ = scratch_ / "data";
    int runs_ = 0;
};

}  // namespace cli_test
