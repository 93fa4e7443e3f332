#pragma once

#include <string>

namespace crushlane {

// Options given before (or after) any subcommand, shared by all of them.
struct AppOptions {
    std::string dataDir;  // folder of the stored settings
};

}  // namespace crushlane
