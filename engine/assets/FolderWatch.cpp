/*
 * Detects changes under a folder by comparing two snapshots of file sizes and times. Construction
 * takes the first snapshot; each poll takes another, gathers the differing paths in a pending set
 * and replaces the old snapshot. The set is handed out and emptied by the first poll that finds no
 * new difference.
 */
#include "engine/assets/FolderWatch.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsEditorsOwn(const std::string& name) { return name.empty() || name.front() == '.' || name.back() == '~'; }

}  // namespace

// Read() uses root_, so root_ must stay declared before stamps_.
FolderWatch::FolderWatch(fs::path root) : root_(std::move(root)), stamps_(Read()) {}

FolderWatch::Stamps FolderWatch::Read() const {
    Stamps stamps;
    std::error_code error;
    // Files may come and go while the folder is walked: whatever cannot be read now is read at the
    // next poll.
    for (fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        if (IsEditorsOwn(name)) {
            // Without this the walk would still go down into the skipped folder and stamp its
            // files.
            if (entry.is_directory(statusError)) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(statusError)) continue;
        Stamp stamp;
        stamp.time = entry.last_write_time(statusError);
        // A file left out here looks removed to Poll() and added again once it can be read; the
        // set keeps one entry for both.
        if (statusError) continue;
        stamp.size = entry.file_size(statusError);
        if (statusError) continue;
        stamps.emplace(entry.path().lexically_relative(root_).generic_string(), stamp);
    }
    return stamps;
}

std::vector<std::string> FolderWatch::Poll() {
    Stamps now = Read();
    bool changed = false;
    for (const auto& [path, stamp] : now) {
        const auto before = stamps_.find(path);
        if (before == stamps_.end() || !(before->second == stamp)) {
            settling_.insert(path);
            changed = true;
        }
    }
    for (const auto& [path, stamp] : stamps_) {
        if (!now.contains(path)) {
            settling_.insert(path);
            changed = true;
        }
    }
    stamps_ = std::move(now);
    // A file saved before poll 1 and again before poll 2 is returned by poll 3, once.
    if (changed || settling_.empty()) return {};
    std::vector<std::string> settled(settling_.begin(), settling_.end());
    settling_.clear();
    return settled;
}

}  // namespace engine
