#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where asset files come from: the assets folder on disk, or memory (tests, the fuzzer). Paths
// given to it are already normalized by AssetPath.
class AssetSource {
public:
    struct ReadResult {
        std::optional<std::string> text;
        std::string error;  // why there is no text
    };

    virtual ~AssetSource() = default;

    virtual ReadResult Read(const std::string& path) const = 0;
    // Every JSON file, sorted, as normalized asset paths.
    virtual std::vector<std::string> ListJsonFiles() const = 0;
};

}  // namespace engine
