#pragma once

#include <optional>
#include <string>

namespace crushlane {

// The whole of a file the command line names (an input script, a recording), as bytes; none, with
// "<file>: cannot be read" in `error`, when it cannot be opened.
std::optional<std::string> ReadFileText(const std::string& file, std::string& error);

}  // namespace crushlane
