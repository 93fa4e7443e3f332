/*
 * Collects asset problems in the order found, drops repeats, and prints them flat or folded under
 * the problem they follow from. Text ties a follower to its cause: its cause string has to equal
 * the Where() of an error that has no cause itself. Print and FollowUpCount both go through Fold,
 * so they agree on what a follower is.
 */
#include "engine/assets/LoadReport.h"

#include <algorithm>
#include <map>

namespace engine {

void LoadReport::Add(AssetError error) {
    ++revision_;
    // The formatted line is the identity of a problem: an error whose Format() text was seen
    // before moves the revision but is not stored.
    if (!seen_.insert(error.Format()).second) return;
    errors_.push_back(std::move(error));
}

void LoadReport::Add(const SourceLocation& where, std::string field, std::string message) {
    Add(AssetError{where.file, where.line, where.objectPath, std::move(field), std::move(message)});
}

std::vector<std::string> LoadReport::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(errors_.size());
    for (const AssetError& error : errors_) lines.push_back(error.Format());
    return lines;
}

namespace {

// Errors on the same line of a file compare equal, so the stable sorts in Print leave them in the
// order found.
bool ByPlace(const AssetError* a, const AssetError* b) { return a->file != b->file ? a->file < b->file : a->line < b->line; }

std::string Prefixed(const AssetError& error, std::string_view filePrefix) {
    // An error without a file gets no prefix, as the prefix alone would read like a path.
    if (filePrefix.empty() || error.file.empty()) return error.FormatWithCause();
    AssetError prefixed = error;
    prefixed.file = std::string(filePrefix) + error.file;
    return prefixed.FormatWithCause();
}

// The first cause written at each place, with the problems that follow from it in the order found
// (the direct use of a broken file is met before the uses of what it broke).
struct Folded {
    std::vector<const AssetError*> shown;
    std::map<const AssetError*, std::vector<const AssetError*>> followers;
};

// Takes two passes so that a follower found before its cause is still matched. An error whose
// cause is not in the list is shown in its own right. The result points into `errors`, which must
// outlive it unchanged.
Folded Fold(const std::vector<AssetError>& errors) {
    Folded folded;
    std::map<std::string, const AssetError*> causes;
    for (const AssetError& error : errors) {
        if (error.cause.empty()) causes.emplace(error.Where(), &error);
    }
    for (const AssetError& error : errors) {
        const auto cause = error.cause.empty() ? causes.end() : causes.find(error.cause);
        if (cause == causes.end()) {
            folded.shown.push_back(&error);
        } else {
            folded.followers[cause->second].push_back(&error);
        }
    }
    return folded;
}

}  // namespace

void LoadReport::Print(std::ostream& out, std::string_view filePrefix, FollowUps followUps) const {
    if (followUps == FollowUps::All) {
        std::vector<const AssetError*> sorted;
        for (const AssetError& error : errors_) sorted.push_back(&error);
        std::stable_sort(sorted.begin(), sorted.end(), ByPlace);
        for (const AssetError* error : sorted) out << Prefixed(*error, filePrefix) << '\n';
        return;
    }
    Folded folded = Fold(errors_);
    std::stable_sort(folded.shown.begin(), folded.shown.end(), ByPlace);
    for (const AssetError* error : folded.shown) {
        out << Prefixed(*error, filePrefix) << '\n';
        const auto followers = folded.followers.find(error);
        if (followers == folded.followers.end()) continue;
        const std::vector<const AssetError*>& list = followers->second;
        out << "  " << Prefixed(*list.front(), filePrefix) << '\n';
        if (list.size() == 1) continue;
        std::set<std::string> files;
        // Starts at the second follower, as the first has its own line: three followers give "...
        // and 2 more problems", with the files of those two counted.
        for (auto it = list.begin() + 1; it != list.end(); ++it) files.insert((*it)->file);
        const bool one = list.size() == 2;
        out << "  ... and " << list.size() - 1 << (one ? " more problem" : " more problems") << " in " << files.size()
            << (files.size() == 1 ? " file" : " files") << (one ? " that follows from " : " that follow from ")
            << error->Where() << '\n';
    }
}

std::size_t LoadReport::FollowUpCount() const {
    std::size_t count = 0;
    for (const auto& [cause, list] : Fold(errors_).followers) count += list.size();
    return count;
}

// Repeats are not stored, so a step that finds nothing but known problems yields an empty string
// although the revision moved.
std::string LoadReport::CauseSince(std::size_t count, std::string_view file) const {
    const AssetError* firstInFile = nullptr;
    const AssetError* firstCause = nullptr;
    for (std::size_t i = count; i < errors_.size(); ++i) {
        const AssetError& error = errors_[i];
        if (error.file == file && error.cause.empty()) return error.Where();
        if (error.file == file && !firstInFile) firstInFile = &error;
        if (error.cause.empty() && !firstCause) firstCause = &error;
    }
    if (firstInFile) return firstInFile->cause;
    return firstCause ? firstCause->Where() : std::string();
}

// The revision keeps its value, so a number taken before the clear can still be compared with a
// later one.
void LoadReport::Clear() {
    errors_.clear();
    seen_.clear();
}

}  // namespace engine
