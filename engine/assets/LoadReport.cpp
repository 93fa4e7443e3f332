#include "engine/assets/LoadReport.h"

namespace engine {

void LoadReport::Add(AssetError error) {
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
    for (AssetError error : errors_) {
        if (!filePrefix.empty() && !error.file.empty()) error.file = std::string(filePrefix) + error.file;
        out << error.Format() << '\n';
    }
}

void LoadReport::Clear() {
    errors_.clear();
    seen_.clear();
}

}  // namespace engine
