/*
 * Swaps the scene of a running game for one built from saved files, keeping the old one until the
 * new one has proved to load. A look at the folder narrows the changed files to those that matter,
 * then the data rules are checked, the new database and scene are built on the side, and the two
 * are exchanged. A refusal on the way leaves the live scene and database alone, and is remembered
 * so that the next look takes in more files.
 */
#include "app/HotReload.h"

#include <set>
#include <sstream>

#include "app/ValidateCommand.h"
#include "engine/core/SceneObject.h"  // before the asset headers, which use it
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/time/World.h"

namespace crushlane {

namespace fs = std::filesystem;

// The database is held by reference to the caller's own pointer, so the caller sees the new one
// after a reload. The folder is copied before it is moved into the watch, which relies on the
// order the members are declared in.
HotReload::HotReload(engine::World& world, fs::path folder, std::unique_ptr<engine::AssetDatabase>& database,
                     std::chrono::milliseconds interval)
    : world_(world),
      folder_(folder),
      database_(database),
      watch_(std::move(folder)),
      interval_(interval),
      lastLook_(std::chrono::steady_clock::now()) {}

std::string HotReload::Describe(const std::vector<std::string>& changed) {
    if (changed.size() == 1) return changed.front();
    return std::to_string(changed.size()) + " files";
}

std::vector<std::string> HotReload::Concerning(const std::vector<std::string>& changed) const {
    if (refused_) return changed;
    // The settings file and the start scene are put in by name, so they count whether or not the
    // database lists them as loaded.
    std::set<std::string, std::less<>> used{engine::ProjectSettings::FileName, database_->project().startScene};
    for (const engine::LoadedAsset& asset : database_->Loaded()) used.insert(asset.path);
    std::vector<std::string> concerning;
    for (const std::string& file : changed) {
        if (used.contains(file)) concerning.push_back(file);
    }
    return concerning;
}

HotReload::Result HotReload::AtFrameBoundary(std::ostream& out, std::ostream& err) {
    const auto now = std::chrono::steady_clock::now();
    // A look that comes too early leaves the time of the last one alone, so frequent calls do not
    // put off the next look.
    if (now - lastLook_ < interval_) return Result::Unchanged;
    lastLook_ = now;
    const std::vector<std::string> changed = Concerning(watch_.Poll());
    if (changed.empty()) return Result::Unchanged;
    return Reload(changed, out, err);
}

HotReload::Result HotReload::Reload(const std::vector<std::string>& changed, std::ostream& out, std::ostream& err) {
    const Result result = Rebuild(changed, out, err);
    // Set on every outcome, so one good reload narrows the next look again to the files in use.
    refused_ = result == Result::Refused;
    return result;
}

// The steps that can refuse come before the first one that touches the live scene. Whatever is
// added here that can fail belongs before the old roots are destroyed.
HotReload::Result HotReload::Rebuild(const std::vector<std::string>& changed, std::ostream& out, std::ostream& err) {
    const std::string prefix = "crushlane: play: ";
    const std::string what = Describe(changed);
    std::ostringstream problems;
    const ValidateCommand::Outcome outcome = ValidateCommand::Check(folder_, problems);
    // The check read the folder's layer names into the engine's table: the running game's come back.
    database_->project().ApplyLayers();
    if (outcome.failed) {
        err << problems.str() << prefix << what << " changed, but the assets break the data rules (" << outcome.problems
            << (outcome.problems == 1 ? " problem" : " problems") << "); playing on with what was loaded\n"
            << std::flush;
        return Result::Refused;
    }

    // Built beside the running game first, so that a start scene that does not load leaves it be.
    auto fresh = std::make_unique<engine::AssetDatabase>(world_, folder_);
    engine::LoadReport report;
    engine::StagedScene staged;
    // The project must load first, as it names the start scene to stage.
    if (fresh->LoadProject(report)) staged = engine::SceneLoader(*fresh).Stage(fresh->project().startScene, report);
    // An error in the report refuses the reload even when a scene was staged.
    if (!staged || report.HasErrors()) {
        // The staged scene goes before the database it was built from. The running project's
        // layers are then applied again, since loading the new project may have changed the shared
        // table.
        staged = {};
        fresh.reset();
        database_->project().ApplyLayers();
        report.Print(err, ValidateCommand::FilePrefix(folder_));
        err << prefix << what << " changed, but the start scene does not load; playing on with what was loaded\n"
            << std::flush;
        return Result::Refused;
    }

    // Between frames nothing runs, so the running scene can go whole before the new one comes in.
    engine::Scene& live = world_.scene();
    for (engine::SceneObject* root : live.Roots()) live.Destroy(*root);
    // Takes the destroyed objects out now, while the database they came from still exists.
    live.RemoveDestroyed();
    database_ = std::move(fresh);  // the old templates go with the old database
    // Moving the pointer left the new database itself in place, so the scene staged from it can
    // still be brought in.
    engine::SceneLoader(*database_).BringIn(staged);
    out << "reloaded " << database_->project().startScene << ": " << what << " changed\n" << std::flush;
    return Result::Reloaded;
}

}  // namespace crushlane
