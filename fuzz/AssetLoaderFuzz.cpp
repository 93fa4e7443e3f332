// Feeds arbitrary text to the asset loader: it must report problems, never crash, hang or leak.
//
// An input holds up to four files separated by lines of "----": fuzz/a.json, fuzz/b.json,
// fuzz/c.json and fuzz/d.json, so that files may use each other (instances, references, cycles).
// Beside them sit a fixed project table, a data asset and a prefab that the input may name. Every
// file is validated; the first scene among them is also brought into the live scene, written back
// and loaded again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AssetTestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/MemoryAssetSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/StderrLogSink.h"
#include "engine/time/World.h"

namespace {

constexpr const char* Project = R"({ "layers": ["Default", "Entity", "GridBox", "Enemy"], "tags": ["Untagged", "Vehicle"] })";
constexpr const char* Table = R"({ "asset": "AssetTable", "fields": { "level": 1, "prices": [{ "amount": 2 }] } })";
constexpr const char* Target = R"({ "name": "Target", "components": [{ "component": "AssetTarget", "fields": { "hits": 1 } }],
                                    "children": [{ "name": "Child" }] })";

std::vector<std::string> SplitFiles(std::string_view input) {
    std::vector<std::string> files;
    while (files.size() < 3) {
        const auto separator = input.find("\n----\n");
        if (separator == std::string_view::npos) break;
        files.emplace_back(input.substr(0, separator));
        input.remove_prefix(separator + 6);
    }
    files.emplace_back(input);
    return files;
}

std::unique_ptr<engine::MemoryAssetSource> SourceFor(const std::vector<std::string>& files) {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    source->Set("project.json", Project);
    source->Set("data/table.json", Table);
    source->Set("prefabs/target.json", Target);
    static const char* const names[] = {"fuzz/a.json", "fuzz/b.json", "fuzz/c.json", "fuzz/d.json"};
    for (std::size_t i = 0; i < files.size(); ++i) source->Set(names[i], files[i]);
    return source;
}

void ClearLiveScene(engine::World& world) {
    for (engine::SceneObject* root : world.scene().Roots()) world.scene().Destroy(*root);
    world.scene().RemoveDestroyed();
}

// Loads a scene into the live scene, writes it back and loads what was written.
void RoundTrip(engine::World& world, const std::vector<std::string>& files, const std::string& path) {
    std::string written;
    {
        engine::AssetDatabase database(world, SourceFor(files));
        engine::LoadReport report;
        database.LoadProject(report);
        if (engine::SceneLoader(database).Load(path, report).empty()) return;
        engine::SceneWriter writer(&database);
        written = engine::SceneWriter::ToText(writer.Write(world.scene(), "Fuzz"));
        ClearLiveScene(world);
    }
    auto source = SourceFor(files);
    source->Set("fuzz/written.json", written);
    engine::AssetDatabase database(world, std::move(source));
    engine::LoadReport report;
    database.LoadProject(report);
    engine::SceneLoader(database).Load("fuzz/written.json", report);
    ClearLiveScene(world);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World& world = []() -> engine::World& {
        // Loading problems are reported, not logged; keep stray engine messages off the output.
        engine::Log::RemoveSink(engine::Log::Stderr());
        static engine::World made;
        return made;
    }();
    const std::vector<std::string> files = SplitFiles({reinterpret_cast<const char*>(data), size});

    std::string firstScene;
    {
        engine::AssetDatabase database(world, SourceFor(files));
        engine::AssetValidator validator(database);
        engine::LoadReport report;
        validator.Run(report);
        for (const engine::StagedScene& scene : validator.Scenes()) {
            if (scene.path().starts_with("fuzz/")) {
                firstScene = scene.path();
                break;
            }
        }
        for (const engine::AssetError& error : report.Errors()) (void)error.Format();
    }
    if (!firstScene.empty()) RoundTrip(world, files, firstScene);
    ClearLiveScene(world);
    // Every database has gone: nothing it built may be left, whatever the input was.
    if (!world.templates().objects().empty() || !world.scene().objects().empty()) __builtin_trap();
    return 0;
}
