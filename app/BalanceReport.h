#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace crushlane {

// The outcome and counts of one seeded run of one level (what `crushlane sim --result` writes).
struct BalanceRun {
    int level = 0;
    std::string name;  // the level's template, as its root is named
    float skill = 0.0f;
    bool finished = false;
    bool won = false;
    double seconds = 0.0;
    long long coinsEarned = 0;
    long long coinsSpent = 0;
    int kills = 0;
    int purchases = 0;
    int merges = 0;
    int topVehicleLevel = 0;
};

// The runs of one level at one skill, summed up.
struct BalanceCell {
    int runs = 0;
    int wins = 0;
    int unfinished = 0;
    double winSeconds = 0.0;   // mean over the won runs
    double loseSeconds = 0.0;  // mean over the lost runs
    double coinsEarned = 0.0;
    double coinsSpent = 0.0;
    double kills = 0.0;
    double purchases = 0.0;
    double merges = 0.0;
    int topVehicleLevel = 0;  // the highest over the runs
    double meanTopVehicleLevel = 0.0;

    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

// Sums the runs per level and skill and writes report.json, report.md and the two plots. Holds
// nothing that depends on the machine or the order the runs ended in, so the same seeds give the
// same files.
class BalanceReport {
public:
    BalanceReport(std::vector<int> levels, std::vector<float> skills, int runsPerCell);

    void Add(const BalanceRun& run);

    BalanceCell Cell(int level, float skill) const;
    const std::vector<int>& Levels() const { return levels_; }
    const std::vector<float>& Skills() const { return skills_; }

    // Writes the four files into `folder` (made when missing); false with `error` set on failure.
    bool Write(const std::filesystem::path& folder, std::string& error) const;

    std::string Json() const;
    std::string Markdown() const;
    std::string WinRatePlot() const;
    std::string TimePlot() const;

    static std::string SkillLabel(float skill);
    // The name of the level's template as its runs saw it; empty before any run.
    std::string NameOf(int level) const;

private:
    static BalanceCell Summarise(const std::vector<BalanceRun>& runs);

    std::vector<int> levels_;
    std::vector<float> skills_;
    int runsPerCell_;
    int SkillIndex(float skill) const;

    std::map<std::pair<int, int>, std::vector<BalanceRun>> runs_;  // by (level, skill index)
};

}  // namespace crushlane
