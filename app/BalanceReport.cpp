/*
 * Collects single runs by level and skill and turns them into a JSON file, a Markdown page and two
 * SVG plots. Add only stores a run; nothing is computed until an output asks Cell, which
 * summarises the stored runs afresh each time. The four outputs therefore rest on the same
 * figures, and runs may be added in any order. Write makes the folder and produces all the files,
 * while the Plot helper maps values to picture coordinates and knows nothing of runs.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace crushlane {

namespace fs = std::filesystem;

namespace {

// One colour per skill, lowest first; a fourth and later skill reuse them.
constexpr const char* SkillColours[] = {"#d94f3d", "#e0a030", "#3d8fd9", "#4caf50", "#8e5bd9"};
constexpr int PlotWidth = 640;
constexpr int PlotHeight = 360;
constexpr int Margin = 50;

std::string Fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

// Rounded so that the report does not depend on how the sums were added up.
double Round(double value, int digits) {
    // With four digits 0.66666 becomes 6666.6, is rounded to 6667 and gives 0.6667. Runs are added
    // in the order their workers end, and floating-point sums can differ in the last bits with
    // that order.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

bool WriteFile(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// A line plot over the levels, one line per skill: y from 0 to `top`.
class Plot {
public:
    // The levels are held by reference, so the caller's list must outlive the plot. A top of zero
    // or less becomes 1, because Y divides by it.
    Plot(std::string title, std::string yLabel, double top, const std::vector<int>& levels)
        : title_(std::move(title)), yLabel_(std::move(yLabel)), top_(top > 0.0 ? top : 1.0), levels_(levels) {}

    void Line(const std::string& label, const char* colour, const std::vector<double>& values) {
        lines_.push_back({label, colour, values});
    }

    std::string Svg() const {
        std::ostringstream svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << PlotWidth << "\" height=\"" << PlotHeight
            << "\" viewBox=\"0 0 " << PlotWidth << " " << PlotHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
            << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
            << "<text x=\"" << PlotWidth / 2 << "\" y=\"20\" text-anchor=\"middle\" font-size=\"15\">" << title_
            << "</text>\n";
        Axes(svg);
        // The position in the list is also the row in the legend, so the order of the Line calls
        // sets the order of the legend.
        for (std::size_t i = 0; i < lines_.size(); ++i) Series(svg, lines_[i], static_cast<int>(i));
        svg << "</svg>\n";
        return svg.str();
    }

private:
    struct Series_ {
        std::string label;
        const char* colour;
        std::vector<double> values;
    };

    // Spreads the levels evenly by their position in the list, not by their number, so 1, 2 and 35
    // are equally far apart. The width left is 640 - 100 - 80 = 460, where the 80 keeps the legend
    // clear of the lines; x thus runs from 50 to 510. A single level sits in the middle at 280,
    // which also avoids dividing by zero.
    double X(std::size_t index) const {
        const double span = PlotWidth - 2.0 * Margin - 80.0;
        return Margin + (levels_.size() > 1 ? span * static_cast<double>(index) / static_cast<double>(levels_.size() - 1)
                                            : span / 2.0);
    }
    // SVG counts y downwards, so the value is subtracted from the bottom edge: 0 lands at 310, the
    // top value at 50, and half of it at 180.
    double Y(double value) const { return PlotHeight - Margin - (PlotHeight - 2.0 * Margin) * value / top_; }

    void Axes(std::ostringstream& svg) const {
        // Five grid lines at quarters of the top value. A top of up to 1 gets two decimals, as a
        // rate needs them; a top of 40 gives the labels 0, 10, 20, 30 and 40.
        for (int tick = 0; tick <= 4; ++tick) {
            const double value = top_ * tick / 4.0;
            // The grid ends at the last level's x. The check for an empty list keeps size() - 1
            // from wrapping around to a huge index.
            svg << "<line x1=\"" << Margin << "\" x2=\"" << Fixed(X(levels_.empty() ? 0 : levels_.size() - 1), 1)
                << "\" y1=\"" << Fixed(Y(value), 1) << "\" y2=\"" << Fixed(Y(value), 1)
                << "\" stroke=\"#ddd\"/>\n<text x=\"" << Margin - 6 << "\" y=\"" << Fixed(Y(value) + 4, 1)
                << "\" text-anchor=\"end\">" << Fixed(value, top_ <= 1.0 ? 2 : 0) << "</text>\n";
        }
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            svg << "<text x=\"" << Fixed(X(i), 1) << "\" y=\"" << PlotHeight - Margin + 16
                << "\" text-anchor=\"middle\">" << levels_[i] << "</text>\n";
        }
        svg << "<text x=\"" << PlotWidth / 2 - 40 << "\" y=\"" << PlotHeight - 12
            << "\" text-anchor=\"middle\">level</text>\n<text x=\"14\" y=\"" << PlotHeight / 2
            << "\" transform=\"rotate(-90 14 " << PlotHeight / 2 << ")\" text-anchor=\"middle\">" << yLabel_
            << "</text>\n";
    }

    // Draws the line first and the dots over it, so a plot of a single level, whose line has no
    // length, still shows its value. Value i belongs to level i, so each series must hold its
    // values in the order of the levels.
    void Series(std::ostringstream& svg, const Series_& line, int index) const {
        svg << "<polyline fill=\"none\" stroke=\"" << line.colour << "\" stroke-width=\"2\" points=\"";
        for (std::size_t i = 0; i < line.values.size(); ++i) {
            svg << (i ? " " : "") << Fixed(X(i), 1) << "," << Fixed(Y(line.values[i]), 1);
        }
        svg << "\"/>\n";
        for (std::size_t i = 0; i < line.values.size(); ++i) {
            svg << "<circle cx=\"" << Fixed(X(i), 1) << "\" cy=\"" << Fixed(Y(line.values[i]), 1)
                << "\" r=\"3\" fill=\"" << line.colour << "\"/>\n";
        }
        // Legend rows are 18 pixels apart, starting level with the top of the plot area, in the
        // strip to the right that X leaves free.
        const int legendY = Margin + 18 * index;
        svg << "<rect x=\"" << PlotWidth - 110 << "\" y=\"" << legendY - 9 << "\" width=\"12\" height=\"12\" fill=\""
            << line.colour << "\"/>\n<text x=\"" << PlotWidth - 92 << "\" y=\"" << legendY + 1 << "\">" << line.label
            << "</text>\n";
    }

    std::string title_;
    std::string yLabel_;
    double top_;
    const std::vector<int>& levels_;
    std::vector<Series_> lines_;
};

}  // namespace

BalanceReport::BalanceReport(std::vector<int> levels, std::vector<float> skills, int runsPerCell)
    : levels_(std::move(levels)), skills_(std::move(skills)), runsPerCell_(runsPerCell) {}

// Turns a skill into its place in the list, so that runs are keyed by a whole number and not by
// comparing floats for equality. The tolerance accepts a skill that differs by a rounding error.
// An unknown skill gives -1; runs stored under it do not appear in the outputs, which go through
// the listed skills only.
int BalanceReport::SkillIndex(float skill) const {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        if (std::fabs(skills_[i] - skill) < 1e-4f) return static_cast<int>(i);
    }
    return -1;
}

// The first run of a level and skill creates its list.
void BalanceReport::Add(const BalanceRun& run) { runs_[{run.level, SkillIndex(run.skill)}].push_back(run); }

// Adds everything up in the fields of the cell first and then divides them in place, so the fields
// hold sums until the end of the function. The times are averaged over the wins and the losses
// apart, the other means over all runs, unfinished ones included.
BalanceCell BalanceReport::Summarise(const std::vector<BalanceRun>& runs) {
    BalanceCell cell;
    int losses = 0;
    for (const BalanceRun& run : runs) {
        ++cell.runs;
        if (!run.finished) ++cell.unfinished;
        if (run.won) {
            ++cell.wins;
            cell.winSeconds += run.seconds;
        } else if (run.finished) {
            // A run that was given up without an outcome is no loss: it counts as unfinished, and
            // its time enters neither mean.
            ++losses;
            cell.loseSeconds += run.seconds;
        }
        cell.coinsEarned += static_cast<double>(run.coinsEarned);
        cell.coinsSpent += static_cast<double>(run.coinsSpent);
        cell.kills += run.kills;
        cell.purchases += run.purchases;
        cell.merges += run.merges;
        // Two figures come from the same number: the highest level seen in any run, and the mean
        // of each run's highest.
        cell.topVehicleLevel = std::max(cell.topVehicleLevel, run.topVehicleLevel);
        cell.meanTopVehicleLevel += run.topVehicleLevel;
    }
    // Without a win there is nothing to divide, and the time stays as it was; readers must look at
    // the number of wins before using it, as Markdown does.
    if (cell.wins > 0) cell.winSeconds /= cell.wins;
    if (losses > 0) cell.loseSeconds /= losses;
    if (cell.runs > 0) {
        const double runCount = cell.runs;
        // Going through pointers lets one loop divide the fields in place. A new field that holds
        // a mean over all runs has to be added to this list, or it stays a sum.
        for (double* mean : {&cell.coinsEarned, &cell.coinsSpent, &cell.kills, &cell.purchases, &cell.merges,
                             &cell.meanTopVehicleLevel}) {
            *mean /= runCount;
        }
    }
    return cell;
}

BalanceCell BalanceReport::Cell(int level, float skill) const {
    // Looks the key up with find, which adds no entry, so asking for a level and skill without
    // runs leaves the report unchanged and gives a default cell.
    const auto found = runs_.find({level, SkillIndex(skill)});
    return found == runs_.end() ? BalanceCell{} : Summarise(found->second);
}

// Takes the name from the first stored run of the level, at whichever skill; a level without runs
// has an empty name.
std::string BalanceReport::NameOf(int level) const {
    for (const auto& [key, runs] : runs_) {
        if (key.first == level && !runs.empty()) return runs.front().name;
    }
    return {};
}

std::string BalanceReport::SkillLabel(float skill) { return "skill " + Fixed(skill, 2); }

std::string BalanceReport::Json() const {
    // The ordered variant writes keys in the order they are added here, where the plain json type
    // would sort them by name.
    nlohmann::ordered_json report;
    report["runsPerLevelAndSkill"] = runsPerCell_;
    report["skills"] = skills_;
    report["levels"] = nlohmann::ordered_json::array();
    for (const int level : levels_) {
        nlohmann::ordered_json entry{{"level", level}, {"name", NameOf(level)}, {"bySkill", nlohmann::ordered_json::array()}};
        for (const float skill : skills_) {
            const BalanceCell cell = Cell(level, skill);
            entry["bySkill"].push_back(nlohmann::ordered_json{
                {"skill", Round(skill, 3)},
                {"runs", cell.runs},
                {"wins", cell.wins},
                {"unfinished", cell.unfinished},
                {"winRate", Round(cell.WinRate(), 4)},
                {"meanSecondsToWin", Round(cell.winSeconds, 2)},
                {"meanSecondsToLose", Round(cell.loseSeconds, 2)},
                {"meanCoinsEarned", Round(cell.coinsEarned, 2)},
                {"meanCoinsSpent", Round(cell.coinsSpent, 2)},
                {"meanKills", Round(cell.kills, 2)},
                {"meanPurchases", Round(cell.purchases, 2)},
                {"meanMerges", Round(cell.merges, 2)},
                {"highestVehicleLevel", cell.topVehicleLevel},
                {"meanHighestVehicleLevel", Round(cell.meanTopVehicleLevel, 2)}});
        }
        report["levels"].push_back(entry);
    }
    return report.dump(2) + "\n";
}

std::string BalanceReport::Markdown() const {
    std::ostringstream md;
    // The picture links are relative and must match the file names that Write uses in the same
    // folder.
    md << "# Balance report\n\n" << runsPerCell_ << " seeded runs per level and skill. Times are game seconds from "
       << "the play button to the end; counts are means per run; the vehicle level is the highest reached.\n\n"
       << "![win rate](winrate.svg)\n![time](time.svg)\n";
    for (const int level : levels_) {
        md << "\n## Level " << level << " (" << NameOf(level) << ")\n\n"
           << "| skill | runs | win rate | s to win | s to lose | coins earned | coins spent | kills | purchases | "
              "merges | top vehicle |\n"
           << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (const float skill : skills_) {
            const BalanceCell cell = Cell(level, skill);
            // A mean time without a run behind it is shown as a dash, so it cannot be taken for a
            // time of zero. The cell does not store losses, so they are what remains: 20 runs with
            // 12 wins and 3 unfinished leave 5.
            md << "| " << Fixed(skill, 2) << " | " << cell.runs << " | " << Fixed(100.0 * cell.WinRate(), 1) << "% | "
               << (cell.wins ? Fixed(cell.winSeconds, 1) : "-") << " | "
               << (cell.runs - cell.wins - cell.unfinished ? Fixed(cell.loseSeconds, 1) : "-") << " | "
               << Fixed(cell.coinsEarned, 1) << " | " << Fixed(cell.coinsSpent, 1) << " | " << Fixed(cell.kills, 1)
               << " | " << Fixed(cell.purchases, 1) << " | " << Fixed(cell.merges, 1) << " | " << cell.topVehicleLevel
               << " |\n";
        }
        // The note adds up all skills of the level and appears only when there is something to
        // report.
        int unfinished = 0;
        for (const float skill : skills_) unfinished += Cell(level, skill).unfinished;
        if (unfinished > 0) {
            md << "\n" << unfinished << " run(s) reached the frame limit without an outcome (counted as not won).\n";
        }
    }
    return md.str();
}

std::string BalanceReport::WinRatePlot() const {
    // The scale is fixed at 1 and does not follow the data, so win rate plots of different reports
    // can be compared directly.
    Plot plot("Win rate per level", "win rate", 1.0, levels_);
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        std::vector<double> rates;
        for (const int level : levels_) rates.push_back(Cell(level, skills_[i]).WinRate());
        // The index wraps around the colour list, so the number of skills is not limited by it.
        plot.Line(SkillLabel(skills_[i]), SkillColours[i % std::size(SkillColours)], rates);
    }
    return plot.Svg();
}

// The mean time to the end of a run, won or lost.
std::string BalanceReport::TimePlot() const {
    std::vector<std::vector<double>> times;
    double top = 0.0;
    for (const float skill : skills_) {
        std::vector<double> perLevel;
        for (const int level : levels_) {
            const BalanceCell cell = Cell(level, skill);
            const int losses = cell.runs - cell.wins - cell.unfinished;
            const int ended = cell.wins + losses;
            // Multiplying each mean by its count restores the sums, which weights wins and losses
            // by how many there were: 3 wins of 40 s on average and 1 loss of 20 s give (120 + 20)
            // / 4 = 35 s. Unfinished runs are left out, and a level where no run ended is drawn at
            // 0.
            const double mean = ended ? (cell.winSeconds * cell.wins + cell.loseSeconds * losses) / ended : 0.0;
            perLevel.push_back(mean);
            top = std::max(top, mean);
        }
        times.push_back(perLevel);
    }
    // The plot can be made only now, since its scale needs the largest mean of all skills. It is
    // rounded up to a multiple of ten: 47.3 gives 50.
    Plot plot("Time per level (won or lost)", "game seconds", std::ceil(top / 10.0) * 10.0, levels_);
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        plot.Line(SkillLabel(skills_[i]), SkillColours[i % std::size(SkillColours)], times[i]);
    }
    return plot.Svg();
}

bool BalanceReport::Write(const fs::path& folder, std::string& error) const {
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        error = "cannot make " + folder.string() + ": " + made.message();
        return false;
    }
    // The chain stops at the first file that fails, so error names that one; files written before
    // it stay in the folder.
    return WriteFile(folder / "report.json", Json(), error) && WriteFile(folder / "report.md", Markdown(), error) &&
           WriteFile(folder / "winrate.svg", WinRatePlot(), error) && WriteFile(folder / "time.svg", TimePlot(), error);
}

}  // namespace crushlane
