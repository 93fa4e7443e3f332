#include "engine/assets/LoadReport.h"

#include <algorithm>

namespace engine {

void LoadReport::Add(AssetError error) {
    ++revision_;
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

void LoadReport::Print(std::ostream& out, std::string_view filePrefix) const {
    std::vector<AssetError> sorted = errors_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const AssetError& a, const AssetError& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    for (AssetError& error : sorted) {
        if (!filePrefix.empty() && !error.file.empty()) error.file = std::string(filePrefix) + error.file;
        out << error.Format() << '\n';
    }
}

void LoadReport::Clear() {
    errors_.clear();
    seen_.clear();
}

}  // namespace engine
