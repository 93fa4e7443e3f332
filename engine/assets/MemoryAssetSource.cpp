/*
 * Serves asset text from a map in memory, matching paths exactly and listing them in sorted order.
 */
#include "engine/assets/MemoryAssetSource.h"

namespace engine {

AssetSource::ReadResult MemoryAssetSource::Read(const std::string& path) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return {std::nullopt, "no such file '" + path + "'"};
    return {found->second, {}};
}

std::vector<std::string> MemoryAssetSource::ListJsonFiles() const {
    std::vector<std::string> files;
    for (const auto& [path, text] : files_) {
        // The size test leaves out a file named just ".json".
        if (path.size() > 5 && path.ends_with(".json")) files.push_back(path);
    }
    return files;
}

}  // namespace engine
