/*
 * Checks whether a folder holds a project and loads that project's start scene into the database's
 * world. Load gathers the problems of both loading steps in one report, and an error in the first
 * keeps the second from running.
 */
#include "app/StartScene.h"

#include <system_error>

#include "engine/core/SceneObject.h"  // before the asset headers, which use it
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneLoader.h"

namespace crushlane {

namespace fs = std::filesystem;

bool StartScene::HoldsProject(const fs::path& folder) {
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as no project instead of
    // throwing.
    return fs::is_regular_file(folder / engine::ProjectSettings::FileName, error);
}

bool StartScene::Load(engine::AssetDatabase& database, const fs::path& folder, std::string_view command,
                      std::ostream& out, std::ostream& err) {
    engine::LoadReport report;
    database.LoadProject(report);
    const std::string& start = database.project().startScene;
    // Only a project that loaded without errors is blamed for a missing name; otherwise the report
    // below explains the failure.
    if (!report.HasErrors() && start.empty()) {
        err << "crushlane: " << command << ": " << (folder / engine::ProjectSettings::FileName).generic_string()
            << " names no startScene\n";
        return false;
    }
    if (!report.HasErrors()) {
        out << "playing " << start << " from " << folder.generic_string() << "\n";
        engine::SceneLoader(database).Load(start, report);
    }
    if (!report.HasErrors()) return true;
    std::string prefix = folder.generic_string();
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    report.Print(err, prefix);
    err << "crushlane: " << command << ": the start scene does not load (" << report.Count()
        << (report.Count() == 1 ? " problem)\n" : " problems)\n");
    return false;
}

}  // namespace crushlane
