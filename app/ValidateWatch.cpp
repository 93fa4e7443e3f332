/*
 * Turns repeated full checks into a report of differences. Poll asks the folder watch whether
 * anything changed; if so, Check captures the output of ValidateCommand::Check, splits it into
 * problems and compares them with the set kept from the check before.
 */
#include "app/ValidateWatch.h"

#include <sstream>
#include <vector>

#include "app/ValidateCommand.h"

namespace crushlane {

// Members are initialised in the order they are declared, so folder_ takes its copy before the
// argument is moved into watch_. Swapping the declarations would leave folder_ with a moved-from
// path.
ValidateWatch::ValidateWatch(std::filesystem::path folder) : folder_(folder), watch_(std::move(folder)) {}

bool ValidateWatch::Poll(std::ostream& out, std::ostream& err) {
    // The first call goes straight to the check without asking the watch.
    if (checked_ && watch_.Poll().empty()) return false;
    Check(out, err);
    checked_ = true;
    return true;
}

void ValidateWatch::Check(std::ostream& out, std::ostream& err) {
    std::ostringstream printed;
    const ValidateCommand::Outcome outcome = ValidateCommand::Check(folder_, printed);
    // The problems come sorted by file and line, and are printed in that order. An indented line
    // belongs to the problem above it (what follows from it).
    std::vector<std::string> found;
    std::istringstream text(printed.str());
    for (std::string line; std::getline(text, line);) {
        const bool followUp = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        if (followUp && !found.empty()) {
            found.back() += "\n" + line;
        } else {
            found.push_back(line);
        }
    }
    // The set serves only for lookups; `found` keeps the printing order.
    const std::set<std::string> now(found.begin(), found.end());

    // The first check counts as a change, so a folder without problems still gets its "clean" and
    // a summary.
    bool changed = !checked_;
    for (const std::string& problem : problems_) {
        if (now.contains(problem)) continue;
        // Only the cause is named; the follow-up lines joined to it are cut off at the first line
        // break.
        out << "fixed: " << problem.substr(0, problem.find('\n')) << "\n";
        changed = true;
    }
    for (const std::string& problem : found) {
        if (problems_.contains(problem)) continue;
        out << problem << "\n";
        changed = true;
    }
    problems_ = now;
    if (!changed) return;
    if (problems_.empty()) out << "clean\n";
    err << "crushlane: validate: " << outcome.filesChecked << " files checked, " << outcome.problems
        << (outcome.problems == 1 ? " problem\n" : " problems\n");
}

}  // namespace crushlane
