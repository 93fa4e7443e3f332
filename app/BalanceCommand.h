#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/BalanceReport.h"
#include "app/Command.h"

namespace crushlane {

// Plays levels many times headless, each run a seeded `crushlane sim` of one level in its own
// worker process, and writes what the runs show about each level's difficulty (BalanceReport).
class BalanceCommand : public Command {
public:
    explicit BalanceCommand(CLI::App& app);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

    // One run to play.
    struct Job {
        int level = 0;
        float skill = 0.0f;
        int run = 0;
        std::uint32_t seed = 0;
    };
    // Every run of the report, in a fixed order; the seed depends only on the level, skill and run.
    static std::vector<Job> Plan(const std::vector<int>& levels, const std::vector<float>& skills, int runs,
                                 std::uint32_t baseSeed);
    // "A-B" or "A", several separated by commas ("1-10,14,35"): the levels, each once, in the order
    // given; none when the text is not one.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text);

private:
    bool PlayAll(const std::vector<Job>& jobs, const std::filesystem::path& scratch, BalanceReport& report,
                 std::ostream& err) const;
    std::vector<std::string> SimArguments(const Job& job, const std::filesystem::path& resultFile) const;

    CLI::App* command_;
    int runs_ = 20;
    std::string levels_ = "1-15";  // the ordered levels and the first drawn ones
    std::vector<float> skills_{0.25f, 0.5f, 1.0f};
    int jobs_ = 0;
    std::string out_ = "balance";
    std::uint32_t seed_ = 1;
    int frameLimit_ = 60 * 60 * 20;
    std::string assetsFolder_;
    bool quiet_ = false;
};

}  // namespace crushlane
