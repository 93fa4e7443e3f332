#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Command.h"

namespace crushlane {

// Plays many levels headless with the automatic player, as `sim` does, and then judges the run:
// every pool holds every object it made, nothing was logged as an error, and the resident memory
// grew by no more than a bound between an early level and the last. Prints the figures; exits 1
// when a check fails. scripts/soak runs it under the sanitizers.
class SoakCommand : public Command {
public:
    explicit SoakCommand(CLI::App& app);

    bool Selected() const override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    CLI::App* command_;
    int levels_ = 100;
    int measureFrom_ = 10;
    std::uint32_t seed_ = 1;
    float winChance_ = 0.75f;
    long long maxGrowthKb_ = 1024;
    double seconds_ = 0;
    std::string assetsFolder_;
};

}  // namespace crushlane
