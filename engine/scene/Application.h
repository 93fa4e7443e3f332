#pragma once

#include <string>

namespace engine {

class Application {
public:
    // The version the build was made with, as "major.minor.patch".
    static const std::string& version();
};

}  // namespace engine
