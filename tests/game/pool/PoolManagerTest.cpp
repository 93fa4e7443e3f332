/*
 * Checks the PoolManager's four registries: plain pools by element type, plain pools by integer
 * key, scene object pools by item type and component pools by item type. In each of them a second
 * creation under a taken key answers the existing pool, or null if that pool holds another type.
 * Taking and giving back must use the same key, and a failed lookup is logged and leaves the
 * object alone. The last two tests go through the Spawn and Recycle shortcuts, which depend on
 * PoolManager::Instance().
 */
#include "PoolFixture.h"

#include "game/pool/TarnPoolExtensions.h"

namespace pool_test {
namespace {

using engine::LogKind;
using game::Pool::PoolManager;
using game::Pool::TarnPoolExtensions;

struct Note {
    int serial = 0;
};
// Differs from Note only so that a pool can be requested with the wrong element type.
struct Other {};

class PoolManagers : public PoolFixture {};

TEST_F(PoolManagers, PlainPoolsByTypeAreMadeOnceAndKeepTheirFirstSize) {
    auto& manager = MakeManager();
    int made = 0;
    auto& first = manager.CreatePool<Note>(2, [&made](Note&) { ++made; });
    // The callback of the second call would add 100 for each object. The total of 2 shows that it
    // never ran and that the first one ran once per object.
    auto& second = manager.CreatePool<Note>(5, [&made](Note&) { made += 100; });
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(first.DeactiveObjects().size(), 2u);
    EXPECT_EQ(manager.TypePools().size(), 1u);
    EXPECT_TRUE(manager.HashPools().empty());
}

TEST_F(PoolManagers, AKeyHoldingAnotherElementTypeAnswersNone) {
    auto& manager = MakeManager();
    auto* notes = manager.CreatePool<Note>(42, 1, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(manager.CreatePool<Note>(42, 9, nullptr), notes);
    // Key 42 is taken by a Note pool, so this answers null and registers nothing. The free key 43
    // below accepts the same element type.
    EXPECT_EQ(manager.CreatePool<Other>(42, 1, nullptr), nullptr);
    EXPECT_EQ(manager.HashPools().size(), 1u);
    EXPECT_NE(manager.CreatePool<Other>(43, 1, nullptr), nullptr);
    EXPECT_TRUE(manager.TypePools().empty());  // keyed pools are not typed pools
}

TEST_F(PoolManagers, SceneObjectPoolsDefaultToTheTemplatesNameAndTheManagersParent) {
    auto& parent = MakeParent("Idle");
    auto& manager = MakeManager(&parent);
    auto& crate = MakeTemplate("Crate");
    auto& pool = manager.CreateSceneObjectPool(crate, 2);
    EXPECT_EQ(manager.SceneObjectPools().count("Crate"), 1u);
    EXPECT_EQ(pool.PoolParent(), &parent);
    EXPECT_EQ(pool.DeactiveObjects()[0]->transform().parent(), &parent.transform());

    auto& other = MakeParent("Elsewhere");
    // An explicit parent and item type override both defaults. The same template can feed two
    // pools, here under "Crate" and "Box".
    auto& named = manager.CreateSceneObjectPool(crate, 1, &other, "Box");
    EXPECT_EQ(named.PoolParent(), &other);
    EXPECT_EQ(manager.SceneObjectPools().size(), 2u);
}

TEST_F(PoolManagers, ASecondCreationForAnItemTypeAnswersTheFirstPoolUnchanged) {
    auto& manager = MakeManager();
    auto& crate = MakeTemplate("Crate");
    auto& pool = manager.CreateSceneObjectPool(crate, 1);
    // The item type wins over the template: "Impostor" and its size of 4 are ignored because
    // "Crate" is already registered.
    auto& again = manager.CreateSceneObjectPool(MakeTemplate("Impostor"), 4, nullptr, "Crate");
    EXPECT_EQ(&again, &pool);
    EXPECT_EQ(pool.Template(), &crate);
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);

    auto* components = manager.CreateObjectPool<Crate>("Vehicle_1", crate, 1);
    auto* componentsAgain = manager.CreateObjectPool<Crate>("Vehicle_1", MakeTemplate("Impostor2"), 3);
    EXPECT_EQ(components, componentsAgain);
    ASSERT_NE(components, nullptr);
    // A component pool keeps the component on the template object, not the object itself.
    EXPECT_EQ(components->Template(), crate.GetComponent<Crate>());
    EXPECT_EQ(components->DeactiveObjects().size(), 1u);
    EXPECT_EQ(manager.CreateObjectPool<Barrel>("Vehicle_1", crate, 1), nullptr);  // another component type
}

TEST_F(PoolManagers, SceneObjectsComeAndGoThroughTheirItemType) {
    engine::ScopedLogCapture log;
    auto& manager = MakeManager(&MakeParent("Idle"));
    auto& crate = MakeTemplate("Crate");
    manager.CreateSceneObjectPool(crate, 1, nullptr, "Box");

    // The clone is named "Crate" after its template, so the item type "Box" has to be given both
    // here and on return, or the lookup falls back to the name.
    engine::SceneObject* box = manager.GetSceneObject(crate, nullptr, "Box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeSelf());
    manager.ReturnSceneObjectToPool(*box, "Box");
    EXPECT_FALSE(box->activeSelf());

    // Without an item type the template's own name is the key, and there is no "Crate" pool.
    EXPECT_EQ(manager.GetSceneObject(crate), nullptr);
    EXPECT_TRUE(log.Contains(LogKind::Error, "Pool doesn't exists!"));
    log.Clear();
    manager.ReturnSceneObjectToPool(*box);  // no "Crate" pool to give it back to
    EXPECT_TRUE(log.Contains(LogKind::Error, "has no pool"));
    // The box was already idle when the failed return was tried, so a count of 1 shows that it was
    // not added a second time.
    EXPECT_EQ(manager.SceneObjectPools().at("Box")->DeactiveObjects().size(), 1u);
}

TEST_F(PoolManagers, ComponentPoolsWithoutAParentKeepTheirIdleClonesAtTheSceneRoot) {
    auto& manager = MakeManager(&MakeParent("Idle"));
    auto* pool = manager.CreateObjectPool<Crate>("Vehicle_1", MakeTemplate("Crate"), 2);
    ASSERT_NE(pool, nullptr);
    // The manager does have a parent here. Unlike scene object pools, component pools do not fall
    // back to it.
    for (const auto& clone : pool->DeactiveObjects()) EXPECT_EQ(clone->transform().parent(), nullptr);
    EXPECT_EQ(manager.EntityItemPools().size(), 1u);
}

TEST_F(PoolManagers, ObjectItemsComeFromThePoolOfTheirItemTypeAndGoBackToIt) {
    auto& manager = MakeManager();
    manager.CreateObjectPool<Crate>("Vehicle_1", MakeTemplate("Crate"), 1);
    Crate* crate = manager.GetObjectItem<Crate>("Vehicle_1");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isActiveAndEnabled());
    EXPECT_EQ(crate->sceneObject().name(), "Crate");
    manager.ReturnComponentObjectToPool<Crate>("Vehicle_1", *crate);
    EXPECT_FALSE(crate->sceneObject().activeSelf());
    // The pool holds a single clone, so getting the same one back shows that the return made it
    // available again.
    EXPECT_EQ(manager.GetObjectItem<Crate>("Vehicle_1"), crate);
}

TEST_F(PoolManagers, AMissingPoolIsAnErrorAndAPoolOfAnotherTypeAPlainMessage) {
    auto& manager = MakeManager();
    manager.CreateObjectPool<Crate>("Vehicle_1", MakeTemplate("Crate"), 1);
    {
        // Each block opens its own capture, so its count of messages starts at zero.
        engine::ScopedLogCapture log;
        EXPECT_EQ(manager.GetObjectItem<Crate>("Vehicle_2"), nullptr);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Entries()[0].kind, LogKind::Error);
        EXPECT_EQ(log.Entries()[0].message, "Pool doesn't exists!");
    }
    {
        engine::ScopedLogCapture log;
        EXPECT_EQ(manager.GetObjectItem<Barrel>("Vehicle_1"), nullptr);
        ASSERT_EQ(log.Count(), 1u);
        // The text is the same as for a missing pool. Only the kind tells the two cases apart:
        // Error when the item type is unknown, Plain when its pool holds another component type.
        EXPECT_EQ(log.Entries()[0].kind, LogKind::Plain);
        EXPECT_EQ(log.Entries()[0].message, "Pool doesn't exists!");
    }
    {
        // Item types compare exactly.
        engine::ScopedLogCapture log;
        EXPECT_EQ(manager.GetObjectItem<Crate>("vehicle_1"), nullptr);
        EXPECT_TRUE(log.Contains(LogKind::Error, "Pool doesn't exists!"));
    }
}

TEST_F(PoolManagers, GivingBackToAMissingOrForeignPoolLeavesTheObjectWhereItIs) {
    engine::ScopedLogCapture log;
    auto& manager = MakeManager();
    // An empty Barrel pool is enough, since only its component type matters to the refused return
    // below.
    manager.CreateObjectPool<Barrel>("Vehicle_2", world.templates().CreateObject("Barrel").AddComponent<Barrel>().sceneObject(), 0);
    auto& loose = world.scene().CreateObject("Loose").AddComponent<Crate>();
    manager.ReturnComponentObjectToPool<Crate>("Vehicle_1", loose);
    EXPECT_TRUE(log.Contains(LogKind::Error, "has no pool"));
    manager.ReturnComponentObjectToPool<Crate>("Vehicle_2", loose);
    EXPECT_TRUE(log.Contains(LogKind::Error, "pools another component type"));
    // Neither failed return switched the object off, so the caller still has it in use.
    EXPECT_TRUE(loose.isActiveAndEnabled());
}

TEST_F(PoolManagers, ATemplateWithoutTheComponentIsNotPooled) {
    engine::ScopedLogCapture log;
    auto& manager = MakeManager();
    auto& bare = world.templates().CreateObject("Bare");
    EXPECT_EQ(manager.CreateObjectPool<Crate>("Vehicle_1", bare, 2), nullptr);
    EXPECT_TRUE(log.Contains(LogKind::Error, "'Bare' has no"));
    // The component is looked for before anything is registered, so "Vehicle_1" stays free for a
    // later creation.
    EXPECT_TRUE(manager.EntityItemPools().empty());
}

TEST_F(PoolManagers, SpawnAndRecycleMeetAtThePoolOfTheTemplatesName) {
    auto& manager = MakeManager(&MakeParent("Idle"));
    auto& crate = MakeTemplate("Crate");
    manager.CreateSceneObjectPool(crate, 1);
    auto& holder = MakeParent("Holder");
    // Spawn is given no key, so it uses the template's name, and it puts the clone under the
    // holder passed in.
    engine::SceneObject* spawned = TarnPoolExtensions::Spawn(crate, &holder);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().parent(), &holder.transform());
    TarnPoolExtensions::Recycle(*spawned);
    EXPECT_FALSE(spawned->activeSelf());
    EXPECT_EQ(manager.SceneObjectPools().at("Crate")->DeactiveObjects().size(), 1u);
    // The recycled clone is the only idle one, so the next Spawn answers it instead of making
    // another.
    EXPECT_EQ(TarnPoolExtensions::Spawn(crate), spawned);
}

TEST_F(PoolManagers, TheShortcutsWithoutAManagerSaySoAndDoNothing) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    auto& crate = MakeTemplate("Crate");
    EXPECT_EQ(TarnPoolExtensions::Spawn(crate), nullptr);
    auto& loose = world.scene().CreateObject("Crate");
    TarnPoolExtensions::Recycle(loose);
    EXPECT_TRUE(loose.activeSelf());
    // One error comes from Spawn and one from Recycle.
    EXPECT_EQ(log.Count(LogKind::Error), 2u);
    auto& manager = MakeManager();
    // A manager created later becomes the instance, so the shortcuts are not bound to what existed
    // at their first call.
    EXPECT_EQ(PoolManager::Instance(), &manager);
}

}  // namespace
}  // namespace pool_test
