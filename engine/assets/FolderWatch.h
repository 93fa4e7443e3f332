#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Notices saves under a folder by polling its files' stamps (size and modification time), with no
// help from the system. Hidden files and folders (".name") and backups ("name~") are left out: they
// are an editor's, not the game's.
//
// A change is answered once the folder has stayed still for one poll, so that a file an editor
// writes in several steps is read whole: a save seen at one poll comes back from the next one.
class FolderWatch {
public:
    // What is there now counts as seen.
    explicit FolderWatch(std::filesystem::path root);

    // One look at the folder: the files (relative, with '/') added, changed or removed since the
    // last answer, sorted, once nothing changed since the previous poll; empty otherwise.
    std::vector<std::string> Poll();

    const std::filesystem::path& root() const { return root_; }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::string, Stamp>;

    Stamps Read() const;

    std::filesystem::path root_;
    Stamps stamps_;
    std::set<std::string> settling_;  // changed, waiting for a still poll
};

}  // namespace engine
