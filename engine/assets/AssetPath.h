#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Asset paths are relative to the assets folder, with '/' between folders ("prefabs/board.json").
// They must never leave that folder: data may come from anywhere, and a path must not reach files
// outside the game's content.
class AssetPath {
public:
    // The path in its one canonical spelling ("a/./b//c.json" -> "a/b/c.json"), or nullopt with the
    // reason in `why` when it is empty, absolute, climbs out with "..", or uses '\\' or ':'.
    static std::optional<std::string> Normalize(std::string_view text, std::string& why);

    // The file name without folders and extension: "prefabs/vehicle_1.json" -> "vehicle_1".
    static std::string Stem(std::string_view path);
};

}  // namespace engine
