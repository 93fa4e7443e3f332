#pragma once

#include <string>

namespace engine {

// Where something loaded from data was written: the file, the line and the object's path in it.
struct SourceLocation {
    std::string file;
    int line = 0;
    std::string objectPath;
};

}  // namespace engine
