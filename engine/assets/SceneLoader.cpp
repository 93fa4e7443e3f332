/*
 * Loads a scene file in two steps: Stage builds its objects under a holder among the templates,
 * and BringIn copies that holder into the live scene and frees the roots from it. A file with a
 * reported problem is therefore turned away before the live scene is touched. Once the objects are
 * built, success is judged by whether the report's revision has moved since the start, not by what
 * the calls in between return.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/ClosestNames.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/World.h"

namespace engine {

using json = Json;

SceneLoader::SceneLoader(AssetDatabase& database) : database_(database) {}

StagedScene SceneLoader::Stage(std::string_view path, LoadReport& report) {
    const std::optional<std::string> normalized = database_.Normalize(path, report);
    if (!normalized) return {};
    AssetDatabase::Transaction transaction(database_, report);
    // The revision tells whether anything was reported during this call; the count marks where the
    // search for its cause begins, so older entries of the report do not count against this scene.
    const std::size_t before = report.Revision();
    const std::size_t count = report.Count();
    // What refers to a scene that did not stage (the project's start scene) follows from its cause.
    struct NoteCause {
        AssetDatabase& database;
        const LoadReport& report;
        const std::string& path;
        std::size_t before;
        std::size_t count;
        // Runs on every return below, and while the transaction is still open, because it was
        // declared after it. An unchanged revision stores an empty cause.
        ~NoteCause() {
            database.RememberSceneFailure(path, report.Revision() != before ? report.CauseSince(count, path) : std::string());
        }
    } noteCause{database_, report, *normalized, before, count};
    std::string error;
    const std::unique_ptr<JsonDocument> document = database_.ReadDocument(*normalized, report, error);
    if (!document) {
        if (!error.empty()) report.Add({*normalized, 0, {}, {}, error});
        return {};
    }
    const json& root = document->root();
    auto problem = [&](const json& at, const std::string& field, const std::string& message) {
        report.Add({*normalized, document->LineOf(at), {}, field, message});
    };
    if (!root.is_object() || !root.contains("objects")) {
        problem(root, {}, "expected a scene: {\"scene\": \"Name\", \"objects\": [...]}");
        return {};
    }
    std::string name = *normalized;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "scene") {
            if (it.value().is_string()) {
                name = it.value().get<std::string>();
            } else {
                problem(it.value(), "scene", "expected the scene's name, got " + DescribeJsonValue(it.value()));
            }
        } else if (it.key() != "objects") {
            problem(it.value(), it.key(),
                    "unknown key" + ClosestNames::HintAfter(it.key(), {"scene", "objects"}) + " (a scene has: scene, objects)");
        }
    }
    SceneObject& holder = database_.world().templates().CreateObject("Scene " + name);
    StagedScene staged(holder, *normalized);
    PrefabLoader loader(database_, *document, report);
    loader.BuildScene(root["objects"], holder);
    // The files the scene names finish their own values before the scene counts as loaded.
    database_.ReadPendingValues(report);
    // A wrong name or an unknown key did not stop the build, so it is reported together with the
    // faults of the objects, but one such entry is enough to refuse the scene here.
    if (report.Revision() != before) return {};  // the staged objects go with `staged`
    return staged;
}

std::vector<SceneObject*> SceneLoader::Load(std::string_view path, LoadReport& report) {
    const StagedScene staged = Stage(path, report);
    if (!staged) return {};
    return BringIn(staged);
}

std::vector<SceneObject*> SceneLoader::BringIn(const StagedScene& staged) {
    if (!staged) return {};
    World& world = database_.world();
    Scene& live = world.scene();
    // One copy of the holder brings every root in at once; the roots are then lifted out of it.
    SceneObject& copy = live.Instantiate(*staged.holder());
    // Taken as a copy, because SetParent below changes the holder's own child list during the
    // loop.
    const std::vector<Transform*> children = copy.transform().children();
    std::vector<Ref<SceneObject>> lifted;
    lifted.reserve(children.size());
    for (Transform* child : children) lifted.emplace_back(child->sceneObject());
    std::vector<SceneObject*> roots;
    // Each root is looked up again through its Ref, so one that is gone by its turn is skipped.
    for (const Ref<SceneObject>& root : lifted) {
        SceneObject* object = root.Get();
        if (!object) continue;
        object->transform().SetParent(nullptr, false);
        roots.push_back(object);
    }
    // Must follow the lifting, as roots still below the copy would be destroyed with it.
    live.Destroy(copy);
    world.MarkSceneLoaded();
    return roots;
}

}  // namespace engine
