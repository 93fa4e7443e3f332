#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/FolderWatch.h"

namespace engine {
class AssetDatabase;
class World;
}  // namespace engine

namespace crushlane {

// `play --watch`: the running game follows the saves to its assets folder. Between two frames, once
// saved files have settled, the folder is checked with the data rules, as `validate` checks it. When
// it passes, the live scene is replaced by the start scene built from the files as they are now (the
// stored progress brings the player back to the level being played). When it does not, or the start
// scene does not load, the running game goes on as it was and the problems are printed.
class HotReload {
public:
    enum class Result { Unchanged, Reloaded, Refused };

    // `database` holds what the running game was loaded from and is replaced on each reload. The
    // folder's files as they are now count as seen, so make this before the game is loaded. The
    // folder is looked at once per `interval` of wall time at most (0: at every frame boundary).
    HotReload(engine::World& world, std::filesystem::path folder, std::unique_ptr<engine::AssetDatabase>& database,
              std::chrono::milliseconds interval = std::chrono::milliseconds(250));

    // Called between two frames: a look at the folder, when one is due, and a reload once saves
    // of files the running game was built from have settled. Other files (notes, pictures) are
    // left alone.
    Result AtFrameBoundary(std::ostream& out, std::ostream& err);
    // The files named changed: reload now, if the folder passes.
    Result Reload(const std::vector<std::string>& changed, std::ostream& out, std::ostream& err);

private:
    Result Rebuild(const std::vector<std::string>& changed, std::ostream& out, std::ostream& err);
    static std::string Describe(const std::vector<std::string>& changed);
    // The changed files the running game was built from; after a refused save, every changed file,
    // since the mend may be a file the game has not read yet.
    std::vector<std::string> Concerning(const std::vector<std::string>& changed) const;

    engine::World& world_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::AssetDatabase>& database_;
    engine::FolderWatch watch_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point lastLook_;
    bool refused_ = false;  // the last save checked was refused
};

}  // namespace crushlane
