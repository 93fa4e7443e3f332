#pragma once

#include <string>

namespace crushlane {

// The program's name: its command, and the folder its data is kept in.
inline constexpr const char* ApplicationName = "crushlane";

// Options given before (or after) any subcommand, shared by all of them.
struct AppOptions {
    std::string dataDir;  // folder of the stored settings
};

}  // namespace crushlane
