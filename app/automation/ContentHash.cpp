/*
 * Boils the content of a game down to one 64-bit number, so that a replay can be matched with what
 * it was recorded on.
 */
#include "app/automation/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/automation/StateHash.h"

namespace crushlane {

namespace fs = std::filesystem;

std::uint64_t ContentHash::OfFolder(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Names relative to the folder, with forward slashes, give the same number wherever the
        // folder lies.
        if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), folder, error).generic_string());
    }
    // Directories are listed in no particular order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    StateHash::Fnv hash;
    for (const std::string& file : files) {
        std::ifstream in(folder / file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The name counts too, so a renamed file changes the result.
        hash.Text(file);
        hash.Text(bytes);
    }
    return hash.value();
}

std::uint64_t ContentHash::BuiltIn() {
    StateHash::Fnv hash;
    hash.Text("the level loop built in code");
    return hash.value();
}

}  // namespace crushlane
