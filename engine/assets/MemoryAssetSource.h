#pragma once

#include <map>
#include <string>

#include "engine/assets/AssetSource.h"

namespace engine {

// Asset files held in memory, for tests and the fuzzer.
class MemoryAssetSource final : public AssetSource {
public:
    void Set(const std::string& path, std::string text) { files_[path] = std::move(text); }
    void Clear() { files_.clear(); }

    ReadResult Read(const std::string& path) const override;
    std::vector<std::string> ListJsonFiles() const override;

private:
    std::map<std::string, std::string> files_;
};

}  // namespace engine
