/*
 * Checks how a list of PoolData entries becomes pools in the PoolManager on the same object.
 * Activating the holder makes PoolCreateController walk its list: the pool type picks a scene
 * object pool or a component pool, and for the latter the class name picks a registered builder.
 * Those builders are static state, so the fixture swaps in ones for test components and puts the
 * previous ones back when it is destroyed. The later tests cover entries that are skipped,
 * reported or built empty because of their count, and show that one bad entry does not stop the
 * others.
 */
#include "PoolFixture.h"

#include <array>

#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"
#include "game/pool/PoolData.h"
#include "game/pool/PoolTypes.h"

namespace pool_test {
namespace {

using engine::LogKind;
using game::Pool::PoolClasses;
using game::Pool::PoolCreateController;
using game::Pool::PoolData;
using game::Pool::PoolManager;

// A third component type beside Crate and Barrel, so that each of the three replaced classes
// yields a pool of a different type and a dynamic_cast can tell which builder ran.
class Limb : public engine::Behaviour {};
ENGINE_REGISTER_TYPE(Limb);

// The pooled classes are stood in for by test components; the real registrations come back after.
class PoolCreation : public PoolFixture {
protected:
    PoolCreation() {
        // SetPoolClass answers the builder it replaces. Each one is kept at a fixed index that the
        // destructor relies on: 0 for Entity, 1 for EnemyCombatBehaviour, 2 for BodyPart.
        saved_[0] = PoolCreateController::SetPoolClass(PoolClasses::Entity, PoolCreateController::BuilderFor<Crate>());
        saved_[1] = PoolCreateController::SetPoolClass(PoolClasses::EnemyCombatBehaviour,
                                                       PoolCreateController::BuilderFor<Barrel>());
        saved_[2] = PoolCreateController::SetPoolClass(PoolClasses::BodyPart, PoolCreateController::BuilderFor<Limb>());
    }
    ~PoolCreation() override {
        // The registrations outlive the fixture. Without this step, tests that run later in the
        // same process would still pool Crate components for Entity.
        PoolCreateController::SetPoolClass(PoolClasses::Entity, saved_[0]);
        PoolCreateController::SetPoolClass(PoolClasses::EnemyCombatBehaviour, saved_[1]);
        PoolCreateController::SetPoolClass(PoolClasses::BodyPart, saved_[2]);
    }

    engine::SceneObject& MakeComponentTemplate(const std::string& name) {
        engine::SceneObject& made = world.templates().CreateObject(name);
        // Carries all three component types, so that whichever class an entry names, its builder
        // finds the component it pools.
        made.AddComponent<Crate>();
        made.AddComponent<Barrel>();
        made.AddComponent<Limb>();
        return made;
    }

    // The controller is created with its list already set, as a loaded scene would create it.
    PoolManager& Build(std::vector<PoolData> pools, bool controllerFirst = false) {
        engine::SceneObject& holder = world.scene().CreateObject("Pools");
        // An inactive holder holds back the start of its components. Both can then be added in
        // either order and the list filled in before SetActive(true) sets the building off; with
        // an active holder the controller would start with an empty list.
        holder.SetActive(false);
        PoolCreateController* controller = nullptr;
        // Exactly one of the two conditional lines runs, so the controller is added once, either
        // before or after the manager.
        if (controllerFirst) controller = &holder.AddComponent<PoolCreateController>();
        auto& manager = holder.AddComponent<PoolManager>();
        if (!controllerFirst) controller = &holder.AddComponent<PoolCreateController>();
        controller->_pools = std::move(pools);
        holder.SetActive(true);
        return manager;
    }

    // Kind and class are passed as plain strings, so that tests can also write values the
    // controller does not know. The template is a reference, so a test that needs a missing one
    // clears the field afterwards.
    static PoolData Entry(std::string itemType, std::string poolType, std::string ttype, engine::SceneObject& templateObject,
                          int count, engine::SceneObject* parent = nullptr) {
        PoolData data;
        data.itemType = std::move(itemType);
        data.poolType = std::move(poolType);
        data.Ttype = std::move(ttype);
        data.templateObject = templateObject;
        data.parent = parent;
        data.initialObjectCount = count;
        return data;
    }

private:
    // Builders that were registered before the fixture replaced them, in the order used by the
    // constructor.
    std::array<PoolCreateController::ComponentPoolBuilder, 3> saved_{};
};

TEST_F(PoolCreation, TheGameRegistersHowEntitiesArePooled) {
    // Saved by the fixture: the real Entity's registration.
    const auto replaced = PoolCreateController::SetPoolClass(PoolClasses::Entity, nullptr);
    EXPECT_NE(replaced, nullptr);
    PoolCreateController::SetPoolClass(PoolClasses::Entity, replaced);
}

TEST_F(PoolCreation, BuildsEveryListedPoolOfEachKindAndClass) {
    auto& idle = MakeParent("Idle");
    auto& vehicle = MakeComponentTemplate("Vehicle");
    auto& zombie = MakeComponentTemplate("Zombie");
    auto& head = MakeComponentTemplate("Head");
    auto& coin = MakeTemplate("Coin");
    // The three component pools end up in EntityItemPools and the fourth entry in
    // SceneObjectPools, both keyed by item type and not by the template's name.
    auto& manager = Build({
        Entry("Vehicle_1", "ComponentPool", "Entity", vehicle, 2, &idle),
        Entry("Zombie_1", "ComponentPool", "EnemyCombatBehaviour", zombie, 1),
        Entry("head", "ComponentPool", "BodyPart", head, 3),
        Entry("Coins", "SceneObjectPool", "", coin, 2),
    });

    ASSERT_EQ(manager.EntityItemPools().size(), 3u);
    EXPECT_NE(dynamic_cast<game::Pool::ComponentPool<Crate>*>(manager.EntityItemPools().at("Vehicle_1").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::Pool::ComponentPool<Barrel>*>(manager.EntityItemPools().at("Zombie_1").get()), nullptr);
    auto* heads = dynamic_cast<game::Pool::ComponentPool<Limb>*>(manager.EntityItemPools().at("head").get());
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->DeactiveObjects().size(), 3u);
    // Neither the entry nor the manager names a parent here, so the pool has none.
    EXPECT_EQ(heads->PoolParent(), nullptr);

    Crate* taken = manager.GetObjectItem<Crate>("Vehicle_1");
    ASSERT_NE(taken, nullptr);
    // The item type only finds the pool; the clone itself is named after its template.
    EXPECT_EQ(taken->sceneObject().name(), "Vehicle");
    auto* vehicles = dynamic_cast<game::Pool::ComponentPool<Crate>*>(manager.EntityItemPools().at("Vehicle_1").get());
    EXPECT_EQ(vehicles->PoolParent(), &idle);

    ASSERT_EQ(manager.SceneObjectPools().count("Coins"), 1u);
    EXPECT_EQ(manager.SceneObjectPools().at("Coins")->DeactiveObjects().size(), 2u);
}

TEST_F(PoolCreation, ACopyOfTheControllerBuildsFromItsCopiedList) {
    auto& coin = MakeTemplate("Coin");
    auto& vehicle = MakeComponentTemplate("Vehicle");
    engine::SceneObject& holderTemplate = world.templates().CreateObject("Pools");
    // Idle sits below the holder template, so a copy of the holder gets an Idle of its own. The
    // coin template lies outside that hierarchy.
    auto& idle = world.templates().CreateObject("Idle", &holderTemplate.transform());
    holderTemplate.AddComponent<PoolManager>()._poolParent = idle;
    holderTemplate.AddComponent<PoolCreateController>()._pools = {Entry("Coins", "SceneObjectPool", "", coin, 2),
                                                                  Entry("Vehicle_1", "ComponentPool", "Entity", vehicle, 1, &idle)};

    // The copy builds its pools while it is being instantiated, so the registry can be read
    // straight afterwards.
    engine::SceneObject& holder = engine::Instantiate(holderTemplate);
    auto* manager = holder.GetComponent<PoolManager>();
    ASSERT_EQ(manager->SceneObjectPools().count("Coins"), 1u);
    engine::SceneObject* copiedIdle = &holder.transform().GetChild(0)->sceneObject();
    // References into the copied hierarchy point at the copy's own child, both in the manager and
    // inside the list entries, while the outside template stays the same object.
    EXPECT_EQ(manager->_poolParent.Get(), copiedIdle);
    EXPECT_EQ(manager->SceneObjectPools().at("Coins")->PoolParent(), copiedIdle);
    EXPECT_EQ(manager->SceneObjectPools().at("Coins")->Template(), &coin);
    auto* vehicles = dynamic_cast<game::Pool::ComponentPool<Crate>*>(manager->EntityItemPools().at("Vehicle_1").get());
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->PoolParent(), copiedIdle);
}

TEST_F(PoolCreation, WorksWhicheverOfTheTwoComponentsIsCreatedFirst) {
    // The true argument adds the controller before the manager, the reverse of the other tests.
    // The pool must be built all the same, so the controller cannot depend on the manager having
    // been added earlier.
    auto& manager = Build({Entry("Coins", "SceneObjectPool", "", MakeTemplate("Coin"), 1)}, true);
    EXPECT_EQ(manager.SceneObjectPools().size(), 1u);
}

TEST_F(PoolCreation, AnEmptyItemTypeOfASceneObjectPoolMeansTheTemplatesName) {
    auto& manager = Build({Entry("", "SceneObjectPool", "", MakeTemplate("Coin"), 1)});
    EXPECT_EQ(manager.SceneObjectPools().count("Coin"), 1u);
}

TEST_F(PoolCreation, UnknownKindsAndClassesAreSkippedWithoutAMessage) {
    engine::ScopedLogCapture log;
    auto& vehicle = MakeComponentTemplate("Vehicle");
    auto& manager = Build({
        Entry("a", "sceneobjectpool", "", vehicle, 1),      // kinds compare exactly
        Entry("b", "PrefabPool", "", vehicle, 1),
        Entry("c", "ComponentPool", "entity", vehicle, 1),  // so do classes
        Entry("d", "ComponentPool", "Transform", vehicle, 1),
        Entry("e", "ComponentPool", "Entity", vehicle, 1),
    });
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(manager.SceneObjectPools().empty());
    // Entries a and b fail on the kind, c and d on the class. Only e matches in both, so one pool
    // is left.
    ASSERT_EQ(manager.EntityItemPools().size(), 1u);
    EXPECT_EQ(manager.EntityItemPools().count("e"), 1u);
}

TEST_F(PoolCreation, AnEntryWithoutATemplateIsReportedAndTheRestStillBuilt) {
    engine::ScopedLogCapture log;
    PoolData missing = Entry("Vehicle_2", "ComponentPool", "Entity", MakeComponentTemplate("Vehicle"), 1);
    // Cleared by hand, since Entry always needs an object. The entry comes first in the list to
    // show that the one after it is still built.
    missing.templateObject = nullptr;
    auto& manager = Build({missing, Entry("Coins", "SceneObjectPool", "", MakeTemplate("Coin"), 1)});
    EXPECT_TRUE(log.Contains(LogKind::Error, "'Vehicle_2' cannot be built: its template is missing"));
    EXPECT_TRUE(manager.EntityItemPools().empty());
    EXPECT_EQ(manager.SceneObjectPools().size(), 1u);
}

TEST_F(PoolCreation, AClassThatHasNotRegisteredItsPoolsIsReported) {
    engine::ScopedLogCapture log;
    // A null builder stands for a class that never registered. The fixture's destructor restores
    // the earlier one, so nothing has to be undone here.
    PoolCreateController::SetPoolClass(PoolClasses::BodyPart, nullptr);
    auto& manager = Build({Entry("head", "ComponentPool", "BodyPart", MakeComponentTemplate("Head"), 1)});
    EXPECT_TRUE(log.Contains(LogKind::Error, "BodyPart has not registered"));
    EXPECT_TRUE(manager.EntityItemPools().empty());
}

TEST_F(PoolCreation, OnlyTheThreePoolableClassesCanRegister) {
    engine::ScopedLogCapture log;
    // A name outside the three is refused with an error and not stored, so looking up its builder
    // afterwards answers null as well.
    EXPECT_EQ(PoolCreateController::SetPoolClass("Barrel", PoolCreateController::BuilderFor<Barrel>()), nullptr);
    EXPECT_TRUE(log.Contains(LogKind::Error, "'Barrel' is not a class"));
    EXPECT_EQ(PoolCreateController::PoolClassBuilder("Barrel"), nullptr);
}

// Validation refuses the same counts with the same words (PoolRulesTest); play builds those pools
// empty instead of cloning until memory runs out.
TEST_F(PoolCreation, CountsOverThePoolLimitOrTheScenesBudgetAreRefusedAndThePoolBuiltEmpty) {
    engine::ScopedLogCapture log;
    auto& vehicle = MakeComponentTemplate("Vehicle");
    auto& coin = MakeTemplate("Coin");
    // A refused entry uses none of the budget. Vehicle_1 therefore counts 0, and the next five
    // make 1000 + 3 * 1000 + 999 = 4999. Sparks would bring that to 5001 and is refused, while
    // Dust brings it to exactly 5000 and is built.
    auto& manager = Build({
        Entry("Vehicle_1", "ComponentPool", "Entity", vehicle, 2147483647),
        Entry("Coins", "SceneObjectPool", "", coin, 1000),
        Entry("Vehicle_2", "ComponentPool", "Entity", vehicle, 1000),
        Entry("Vehicle_3", "ComponentPool", "Entity", vehicle, 1000),
        Entry("Vehicle_4", "ComponentPool", "Entity", vehicle, 1000),
        Entry("Vehicle_5", "ComponentPool", "Entity", vehicle, 999),
        Entry("Sparks", "SceneObjectPool", "", coin, 2),
        Entry("Dust", "SceneObjectPool", "", coin, 1),
    });
    EXPECT_TRUE(log.Contains(LogKind::Error,
                             "PoolCreateController._pools[0].initialObjectCount: is 2147483647: a pool makes at most "
                             "1000 objects up front, so it is built empty"));
    EXPECT_TRUE(log.Contains(LogKind::Error,
                             "PoolCreateController._pools[6].initialObjectCount: is 2: with the 4999 objects the "
                             "scene's pools make before it, that is over the budget of 5000 pooled objects per scene, "
                             "so it is built empty"));
    // Being refused for size is an error for that entry alone: indexes 0 and 6 are reported and
    // nothing else is.
    EXPECT_EQ(log.Count(LogKind::Error), 2u);
    auto* refused = dynamic_cast<game::Pool::ComponentPool<Crate>*>(manager.EntityItemPools().at("Vehicle_1").get());
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->DeactiveObjects().empty());
    EXPECT_NE(manager.GetObjectItem<Crate>("Vehicle_1"), nullptr);  // it still lends, one clone at a time
    EXPECT_TRUE(manager.SceneObjectPools().at("Sparks")->DeactiveObjects().empty());
    EXPECT_EQ(manager.SceneObjectPools().at("Dust")->DeactiveObjects().size(), 1u);  // 5000: within the budget
    // The clone lent just above is not part of this number, which counts only objects made up
    // front.
    EXPECT_EQ(manager.InitialObjectsMade(), 5000);
}

TEST_F(PoolCreation, PoolsMadeInCodeAreBoundedByTheSameLimits) {
    engine::ScopedLogCapture log;
    auto& manager = Build({});
    // 1 << 30 is 1073741824, far over the limit of 1000 for one pool. There is no list entry to
    // point at, so the message names the pool.
    game::Pool::SceneObjectPool& pool = manager.CreateSceneObjectPool(MakeTemplate("Coin"), 1 << 30);
    EXPECT_TRUE(pool.DeactiveObjects().empty());
    EXPECT_TRUE(log.Contains(LogKind::Error, "The pool 'Coin': initialObjectCount is 1073741824: a pool makes at most "
                                             "1000 objects up front, so it is built empty"));
}

TEST_F(PoolCreation, WithoutAManagerNothingIsBuiltAndTheReasonIsLogged) {
    engine::ScopedLogCapture log;
    engine::SceneObject& holder = world.scene().CreateObject("Pools");
    // The holder gets no PoolManager. As in Build, it stays inactive until the list is set, so the
    // controller has an entry to build when it finds the manager missing.
    holder.SetActive(false);
    holder.AddComponent<PoolCreateController>()._pools = {Entry("Coins", "SceneObjectPool", "", MakeTemplate("Coin"), 1)};
    holder.SetActive(true);
    EXPECT_TRUE(log.Contains(LogKind::Error, "there is no PoolManager"));
}

}  // namespace
}  // namespace pool_test
