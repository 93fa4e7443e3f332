#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace engine {
class AssetDatabase;
}

namespace crushlane {

// The project's start scene, as sim and play load it.
class StartScene {
public:
    static bool HoldsProject(const std::filesystem::path& folder);
    // Loads the start scene into the live scene; false, with the problems on `err` under the
    // command's name, when it does not load.
    static bool Load(engine::AssetDatabase& database, const std::filesystem::path& folder, std::string_view command,
                     std::ostream& out, std::ostream& err);
};

}  // namespace crushlane
