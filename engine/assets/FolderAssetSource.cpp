/*
 * Serves asset files from a root folder by relative path, giving back either the text or a message
 * that says why there is none. The constructor puts the root in canonical form and reading does
 * the same with the requested path, so that the two can be compared component by component.
 * Listing walks the same root and returns names in the form reading takes, with links left
 * unresolved until they are read.
 */
#include "engine/assets/FolderAssetSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FolderAssetSource::FolderAssetSource(fs::path root) : root_(std::move(root)) {
    std::error_code error;
    fs::path canonical = fs::canonical(root_, error);
    // A missing folder has no canonical form: root_ then stays as given, and reads answer "no such
    // file" while it is missing.
    if (!error) root_ = std::move(canonical);
}

bool FolderAssetSource::Contains(const fs::path& canonical) const {
    auto inner = canonical.begin();
    for (auto outer = root_.begin(); outer != root_.end(); ++outer, ++inner) {
        if (inner == canonical.end() || *inner != *outer) return false;
    }
    return true;
}

AssetSource::ReadResult FolderAssetSource::Read(const std::string& path) const {
    std::error_code error;
    const fs::path full = root_ / fs::path(path);
    // Looks at the link itself, so that a link with a missing target passes here and gets its own
    // message below.
    if (!fs::exists(fs::symlink_status(full, error))) return {std::nullopt, "no such file '" + path + "'"};
    const fs::path canonical = fs::canonical(full, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return {std::nullopt, "'" + path + "' cannot be opened: its links lead round in a loop"};
    }
    if (error) return {std::nullopt, "'" + path + "' cannot be opened: a link points to nothing"};
    if (!Contains(canonical)) return {std::nullopt, "'" + path + "' is outside the assets folder (through a link)"};
    if (!fs::is_regular_file(canonical, error)) return {std::nullopt, "'" + path + "' is not a file"};
    const std::uintmax_t size = fs::file_size(canonical, error);
    if (error || size > MaxFileBytes) return {std::nullopt, "'" + path + "' is too large to be an asset"};
    std::ifstream in(canonical, std::ios::binary);
    if (!in) return {std::nullopt, "'" + path + "' cannot be read"};
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return {std::move(text), {}};
}

std::vector<std::string> FolderAssetSource::ListJsonFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    // Links to folders are not followed, so the walk cannot leave the folder or loop.
    for (fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        if (entry.path().extension() != ".json") continue;
        std::error_code statusError;
        if (entry.is_directory(statusError)) continue;
        // Lexically, so that a link is listed under its own name: resolving it here would name a
        // loop by nothing and a link out of the folder by its target.
        files.push_back(entry.path().lexically_relative(root_).generic_string());
    }
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
