/*
 * Checks a pool registry that finds scene object pools by the name of the object it is given, and
 * plain pools by element type or by an integer key. A pool has to be created before objects are
 * asked for, since a request under an unregistered name answers null and logs an error. The
 * controller and PoolManager keep separate registries, so a pool made in one stays unknown to the
 * other. The last test reaches the controller through the Spawn and Recycle shortcuts instead of
 * calling it directly.
 */
#include "PoolFixture.h"

#include "game/pool/PoolSystem/PoolController.h"
#include "game/pool/PoolSystem/TarnPoolExtensions.h"

namespace pool_test {
namespace {

using engine::LogKind;
namespace PoolSystem = game::Remote::Plugins::PoolSystem;

struct Note {};
// A second element type, so that a key already holding a Note pool can be asked for with the wrong
// type.
struct Other {};

class PoolControllers : public PoolFixture {
protected:
    PoolSystem::PoolController& MakeController(engine::SceneObject* poolParent = nullptr) {
        auto& controller = world.scene().CreateObject("PoolController").AddComponent<PoolSystem::PoolController>();
        // Must be set before the first pool is made: a pool created without a parent of its own
        // takes this one.
        controller._poolParent = poolParent;
        return controller;
    }
};

TEST_F(PoolControllers, TemplatesOfTheSameNameShareTheFirstOnesPool) {
    auto& idle = MakeParent("Idle");
    auto& controller = MakeController(&idle);
    auto& first = MakeTemplate("Crate");
    auto& pool = controller.CreateSceneObjectPool(first, 2);
    EXPECT_EQ(pool.PoolParent(), &idle);
    auto& second = world.templates().CreateObject("Crate");
    // Only the name decides. The size 5 is dropped, so the pool keeps the first template and its 2
    // idle clones.
    auto& again = controller.CreateSceneObjectPool(second, 5, &MakeParent("Other"));
    EXPECT_EQ(&again, &pool);
    EXPECT_EQ(pool.Template(), &first);
    EXPECT_EQ(pool.DeactiveObjects().size(), 2u);
    EXPECT_EQ(controller.SceneObjectPools().size(), 1u);
}

TEST_F(PoolControllers, AnyObjectNamedLikeARegisteredTemplateGetsAClone) {
    auto& controller = MakeController();
    auto& crate = MakeTemplate("Crate");
    controller.CreateSceneObjectPool(crate, 1);
    // This namesake has no Crate component, so the weight 7 found below can only have come from
    // the template.
    auto& namesake = world.scene().CreateObject("Crate");
    engine::SceneObject* clone = controller.GetSceneObject(namesake);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &namesake);
    EXPECT_EQ(clone->GetComponent<Crate>()->weight, 7);  // a clone of the registered template
    EXPECT_TRUE(clone->activeSelf());
    controller.ReturnSceneObjectToPool(*clone);
    EXPECT_FALSE(clone->activeSelf());
}

TEST_F(PoolControllers, AnUnregisteredNameFindsNoPool) {
    engine::ScopedLogCapture log;
    auto& controller = MakeController();
    controller.CreateSceneObjectPool(MakeTemplate("Crate"), 1);
    // Names compare exactly, so "crate" does not reach the pool of "Crate".
    auto& unknown = world.templates().CreateObject("crate");
    EXPECT_EQ(controller.GetSceneObject(unknown), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].kind, LogKind::Error);
    EXPECT_EQ(log.Entries()[0].message, "Pool doesn't exists!");
    auto& loose = world.scene().CreateObject("Barrel");
    controller.ReturnSceneObjectToPool(loose);
    EXPECT_TRUE(log.Contains(LogKind::Error, "no pool is registered under its name"));
    EXPECT_TRUE(loose.activeSelf());
}

TEST_F(PoolControllers, PlainPoolsBehaveAsTheGamesButBelongToThisRegistryAlone) {
    auto& controller = MakeController();
    auto& manager = MakeManager();
    auto& ours = controller.CreatePool<Note>(2, nullptr);
    EXPECT_EQ(&controller.CreatePool<Note>(9, nullptr), &ours);
    EXPECT_EQ(ours.DeactiveObjects().size(), 2u);
    Note& first = ours.GetObject();
    ours.GetObject();
    Note& third = ours.GetObject();  // grew by one
    ASSERT_EQ(ours.ActiveObjects().size(), 3u);
    EXPECT_EQ(ours.ActiveObjects().back(), &third);
    // All three objects are lent at this point, so the returned one is the only idle object and
    // the next request has to answer it.
    ours.ReturnObjectToPool(first);
    EXPECT_EQ(&ours.GetObject(), &first);

    auto& theirs = manager.CreatePool<Note>(1, nullptr);
    EXPECT_EQ(theirs.DeactiveObjects().size(), 1u);  // a pool of its own
    EXPECT_EQ(controller.TypePools().size(), 1u);

    EXPECT_NE(controller.CreatePool<Note>(7, 1, nullptr), nullptr);
    // Key 7 already holds a Note pool. Asking for it with Other answers null instead of replacing
    // the pool, and the count stays at one.
    EXPECT_EQ(controller.CreatePool<Other>(7, 1, nullptr), nullptr);
    EXPECT_EQ(controller.HashPools().size(), 1u);
    EXPECT_TRUE(manager.HashPools().empty());
}

TEST_F(PoolControllers, SceneObjectPoolsOfTheTwoRegistriesAreSeparate) {
    auto& controller = MakeController();
    auto& manager = MakeManager();
    auto& crate = MakeTemplate("Crate");
    controller.CreateSceneObjectPool(crate, 1);
    EXPECT_TRUE(manager.SceneObjectPools().empty());
    engine::ScopedLogCapture log;
    EXPECT_EQ(manager.GetSceneObject(crate), nullptr);
    EXPECT_TRUE(log.Contains(LogKind::Error, "Pool doesn't exists!"));
}

TEST_F(PoolControllers, ItsShortcutsMeetAtThePoolOfTheTemplatesName) {
    auto& controller = MakeController();
    auto& crate = MakeTemplate("Crate");
    // With no idle clones the first Spawn has to make one. It carries the template's name, which
    // is how Recycle finds the pool again.
    controller.CreateSceneObjectPool(crate, 0);
    engine::SceneObject* spawned = PoolSystem::TarnPoolExtensions::Spawn(crate);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Crate");
    PoolSystem::TarnPoolExtensions::Recycle(*spawned);
    EXPECT_EQ(controller.SceneObjectPools().at("Crate")->DeactiveObjects().size(), 1u);
    EXPECT_EQ(PoolSystem::TarnPoolExtensions::Spawn(crate), spawned);
}

}  // namespace
}  // namespace pool_test
