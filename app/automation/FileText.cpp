/*
 * Takes the bytes exactly as stored, because binary mode leaves line ends alone; an empty file
 * gives an empty string, not none.
 */
#include "app/automation/FileText.h"

#include <fstream>
#include <iterator>

namespace crushlane {

std::optional<std::string> ReadFileText(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace crushlane
