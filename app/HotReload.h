#pragma once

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
    // folder's files as they are now count as seen, so make this before the game is loaded.
    HotReload(engine::World& world, std::filesystem::path folder, std::unique_ptr<engine::AssetDatabase>& database);

    // Called between two frames: a poll of the folder, and a reload once saves have settled.
    Result AtFrameBoundary(std::ostream& out, std::ostream& err);
    // The files named changed: reload now, if the folder passes.
    Result Reload(const std::vector<std::string>& changed, std::ostream& out, std::ostream& err);

private:
    static std::string Describe(const std::vector<std::string>& changed);

    engine::World& world_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::AssetDatabase>& database_;
    engine::FolderWatch watch_;
};

}  // namespace crushlane
