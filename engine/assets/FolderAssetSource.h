#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/assets/AssetSource.h"

namespace engine {

// Asset files under a folder on disk. Symbolic links are followed only while they stay inside the
// folder, and only regular files are read.
class FolderAssetSource final : public AssetSource {
public:
    // A larger file is taken for a mistake rather than read into memory.
    static constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

    explicit FolderAssetSource(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    ReadResult Read(const std::string& path) const override;
    std::vector<std::string> ListJsonFiles() const override;

private:
    bool Contains(const std::filesystem::path& canonical) const;

    std::filesystem::path root_;  // canonical when the folder exists
};

}  // namespace engine
