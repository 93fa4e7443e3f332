#pragma once

#include <cstdint>
#include <filesystem>

namespace crushlane {

// A checksum of the game's content: every file under an assets folder, by its path inside the
// folder and its bytes, in path order. A recording keeps it so that a replay on other content is
// refused instead of quietly playing something else.
class ContentHash {
public:
    static std::uint64_t OfFolder(const std::filesystem::path& folder);
    // The level loop built in code has no files; it is known by this value.
    static std::uint64_t BuiltIn();
};

}  // namespace crushlane
