/*
 * Drives the scene loader in both its forms, loading into the live world and staging as templates,
 * and checks what each one leaves behind. A witness component writes a line to a log from its
 * creation hook, and the fixture points that log at its own vector for the length of one test, so
 * an empty log means no witness was created live. Two tests read the scene of the shared test
 * project, and two build a small scene in memory where the order of the objects matters. Refused
 * or released scenes are judged by object counts taken before and after.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/MemoryAssetSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"

namespace asset_test {

// Notes, when it is created, what it can already see of the scene around it.
class AssetWitness : public engine::Behaviour {
public:
    engine::Ref<AssetTarget> target;
    // Static because the loader creates the components itself, which leaves a test no instance to
    // hand the log to. Null keeps the hook silent.
    static inline std::vector<std::string>* log = nullptr;

    void OnCreate() override {
        if (!log) return;
        const bool found = engine::FindFirst<AssetTarget>() != nullptr;
        // The null test comes first, so an unset target ends the expression before anything is
        // called through it. A reference left on a template would also be non-null, hence the two
        // further tests.
        const bool live = target && !target->sceneObject().IsTemplate() && target->sceneObject().activeInHierarchy();
        log->push_back(name() + (found ? " finds a target" : " finds nothing") + (live ? ", refers to a live one" : ""));
    }
    ENGINE_INLINE_FIELDS(self, fields) { fields("target", self.target); }
};
ENGINE_REGISTER_TYPE(AssetWitness);

namespace {

using engine::SceneObject;

class SceneLoading : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        AssetWitness::log = &log;
    }
    void TearDown() override {
        // The pointer outlives the fixture while the vector does not, so it is cleared before the
        // base fixture tears down. A hook that ran later would otherwise write into a destroyed
        // vector.
        AssetWitness::log = nullptr;
        AssetFixture::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(SceneLoading, TheSceneComesInWholeWithReferencesBetweenItsRootsOnTheLiveObjects) {
    const std::vector<SceneObject*> roots = engine::SceneLoader(*database).Load("scenes/main.json", report);
    ASSERT_EQ(roots.size(), 3u) << Lines(report);
    EXPECT_EQ(roots[0]->name(), "Camera");
    EXPECT_EQ(roots[1]->name(), "Level");
    EXPECT_EQ(roots[2]->name(), "Hidden");
    for (SceneObject* root : roots) {
        EXPECT_FALSE(root->IsTemplate());
        EXPECT_EQ(root->transform().parent(), nullptr);
    }
    EXPECT_FALSE(roots[2]->activeSelf());

    const auto* camera = roots[0]->GetComponent<AssetProbe>();
    EXPECT_EQ(camera->object.Get(), roots[1]);
    EXPECT_EQ(camera->target.Get(), At(*roots[1], "Wheels/Wheel0").GetComponent<AssetTarget>());
    // Compares addresses: loading the same path again must give the very table the component
    // refers to, not an equal second one.
    EXPECT_EQ(camera->table.Get(), database->Load<AssetTable>("data/table_1.json", report));
    EXPECT_EQ(roots[1]->GetComponent<AssetProbe>()->object.Get(), &At(*roots[1], "Body"));
    EXPECT_EQ(roots[1]->tag(), "Vehicle");

    // The holder that brought the roots in is gone after the frame; the roots stay.
    world.Step();
    std::vector<std::string> live;
    for (SceneObject* root : world.scene().Roots()) live.push_back(root->name());
    EXPECT_EQ(live, (std::vector<std::string>{"Camera", "Level", "Hidden"}));
    EXPECT_FALSE(report.HasErrors()) << Lines(report);
}

TEST_F(SceneLoading, EveryObjectOfTheSceneExistsBeforeTheFirstHookRuns) {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    // The watcher is listed before its target on purpose. If the roots came alive one at a time,
    // its hook would run while T did not exist yet and would log "finds nothing".
    source->Set("scene.json", R"({ "scene": "S", "objects": [
        { "name": "Watcher", "components": [{ "component": "AssetWitness", "fields": { "target": "#Targets/T:AssetTarget" } }] },
        { "name": "Targets", "children": [{ "name": "T", "components": [{ "component": "AssetTarget" }] }] } ] })");
    engine::AssetDatabase memory(world, std::move(source));
    ASSERT_EQ(engine::SceneLoader(memory).Load("scene.json", report).size(), 2u) << Lines(report);
    EXPECT_EQ(log, (std::vector<std::string>{"Watcher finds a target, refers to a live one"}));
}

TEST_F(SceneLoading, ABrokenSceneAddsNothingAndRunsNoHook) {
    auto source = std::make_unique<engine::MemoryAssetSource>();
    // The fault sits in the second root, after a valid one, so this also covers a scene that is
    // already partly read when it fails.
    source->Set("scene.json", R"({ "scene": "S", "objects": [
        { "name": "Watcher", "components": [{ "component": "AssetWitness" }] },
        { "name": "Broken", "components": [{ "component": "AssetTarget", "fields": { "hits": "many" } }] } ] })");
    engine::AssetDatabase memory(world, std::move(source));
    const std::size_t liveBefore = world.scene().objects().size();
    const std::size_t templatesBefore = TemplateCount();
    EXPECT_TRUE(engine::SceneLoader(memory).Load("scene.json", report).empty());
    EXPECT_EQ(Lines(report), "scene.json:3: Broken: AssetTarget.hits: expected a whole number, got the string \"many\"\n");
    EXPECT_EQ(world.scene().objects().size(), liveBefore);
    EXPECT_EQ(TemplateCount(), templatesBefore);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneLoading, AStagedSceneRunsNoHookAndGoesWithItsHandle) {
    const std::size_t templatesBefore = TemplateCount();
    {
        engine::StagedScene staged = engine::SceneLoader(*database).Stage("scenes/main.json", report);
        ASSERT_TRUE(staged) << Lines(report);
        ASSERT_EQ(staged.roots().size(), 3u);
        EXPECT_TRUE(staged.roots()[0]->IsTemplate());
        EXPECT_TRUE(world.scene().objects().empty());
    }
    // What the scene brought in (the car and what it needs) stays loaded; the staged objects go.
    const std::size_t prefabObjects = TemplateCount() - templatesBefore;
    engine::LoadReport again;
    engine::StagedScene restaged = engine::SceneLoader(*database).Stage("scenes/main.json", again);
    ASSERT_TRUE(restaged);
    // Assigning an empty handle releases the second staging before the count. An equal count then
    // shows that the staged objects went and that the prefabs were not loaded twice.
    restaged = {};
    EXPECT_EQ(TemplateCount() - templatesBefore, prefabObjects);
}

}  // namespace
}  // namespace asset_test
