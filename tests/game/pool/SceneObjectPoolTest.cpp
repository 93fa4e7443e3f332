/*
 * Tests the two pools that clone templates: SceneObjectPool hands out whole scene objects, and
 * ComponentPool hands out a component on the clone's root. A clone waits idle under the pool's
 * parent, is activated and moved to the requested parent when taken, and is deactivated and parked
 * again when given back. PoolFixture supplies the world, the templates and the recorded lifecycle
 * calls. Destroying an object needs a world step or RemoveDestroyed before the pools notice, so
 * the tests do that before they look.
 */
#include "PoolFixture.h"

#include "game/pool/ComponentPool.h"
#include "game/pool/SceneObjectPool.h"

namespace pool_test {

ENGINE_REGISTER_TYPE(Crate);
ENGINE_REGISTER_TYPE(Barrel);

namespace {

using game::Pool::ComponentPool;
using game::Pool::SceneObjectPool;

class SceneObjectPools : public PoolFixture {};

TEST_F(SceneObjectPools, InitialClonesCarryTheTemplatesExactNameAndWaitUnderThePoolParent) {
    auto& crate = MakeTemplate("Crate");
    auto& parent = MakeParent("Idle");
    SceneObjectPool pool(crate, &parent, 3);

    ASSERT_EQ(pool.DeactiveObjects().size(), 3u);
    for (const auto& clone : pool.DeactiveObjects()) {
        EXPECT_EQ(clone->name(), "Crate");
        EXPECT_FALSE(clone->IsTemplate());
        EXPECT_EQ(clone->transform().parent(), &parent.transform());
        // The clones have the template's world position although they sit under the pool's parent.
        EXPECT_EQ(clone->transform().position(), glm::vec3(1, 2, 3));  // world placement kept
        EXPECT_TRUE(clone->activeSelf());  // left as active as the template
        EXPECT_EQ(clone->GetComponent<Crate>()->weight, 7);
    }
    EXPECT_EQ(CountCalls("Crate:create"), 3);

    // An inactive template gives inactive idle clones, and without a parent they wait at the root
    // of the scene.
    SceneObjectPool hidden(MakeTemplate("Hidden", false), nullptr, 1);
    EXPECT_FALSE(hidden.DeactiveObjects()[0]->activeSelf());
    EXPECT_EQ(hidden.DeactiveObjects()[0]->transform().parent(), nullptr);
}

// What soaks judge: a pool's ledger of what it made and where those objects are.
TEST_F(SceneObjectPools, TheLedgerShowsWhenAnObjectThePoolMadeIsLost) {
    auto& crate = MakeTemplate("Crate");
    SceneObjectPool objects(crate, nullptr, 2);
    // Both pools clone the same template, yet each keeps a ledger of its own objects alone.
    ComponentPool<Crate> crates(*crate.GetComponent<Crate>(), nullptr, 2);
    engine::SceneObject* taken = objects.GetObject();
    Crate* takenCrate = crates.GetComponentObject();
    crates.GetComponentObject();
    crates.GetComponentObject();  // none idle: the pool grows by one
    ASSERT_TRUE(taken && takenCrate);
    EXPECT_TRUE(objects.Ledger().HoldsEverything());
    EXPECT_EQ(objects.Ledger().out, 1u);
    // Two made up front and one for the third request.
    EXPECT_EQ(crates.Ledger().made, 3u);
    EXPECT_TRUE(crates.Ledger().HoldsEverything());

    // Destroyed while out, instead of being given back (as if it went with its level).
    world.scene().Destroy(*taken);
    world.scene().Destroy(takenCrate->sceneObject());
    // Lets the destruction take effect; the ledgers are read afterwards.
    world.Step();
    EXPECT_FALSE(objects.Ledger().HoldsEverything());
    // Each pool lost one object: of 2 made 1 is still held, and of 3 made 2 are.
    EXPECT_EQ(objects.Ledger().held, 1u);
    EXPECT_FALSE(crates.Ledger().HoldsEverything());
    EXPECT_EQ(crates.Ledger().held, 2u);
}

TEST_F(SceneObjectPools, TakingParentsAndActivatesKeepingTheWorldPlacement) {
    auto& parent = MakeParent("Idle");
    // The template is inactive, so the clone is active below because taking it activates it.
    SceneObjectPool pool(MakeTemplate("Crate", false), &parent, 1);

    engine::SceneObject* atRoot = pool.GetObject();
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->transform().parent(), nullptr);
    EXPECT_EQ(atRoot->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(atRoot->activeInHierarchy());

    auto& holder = MakeParent("Holder");
    // The holder is moved so that the two ways of attaching give different results: keeping the
    // local position would put the clone at (1, 7, 3), keeping the world position leaves it at (1,
    // 2, 3).
    holder.transform().position({0, 5, 0});
    // The only initial clone is already out, so this one is made on request and must be placed
    // just like an idle one.
    engine::SceneObject* held = pool.GetObject(&holder);
    EXPECT_EQ(held->transform().parent(), &holder.transform());
    EXPECT_EQ(held->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pool.ActiveObjects().size(), 2u);
    EXPECT_EQ(pool.ActiveObjects()[0].Get(), atRoot);
    EXPECT_EQ(pool.ActiveObjects()[1].Get(), held);
}

TEST_F(SceneObjectPools, GrowsByOneCloneNamedExactlyLikeTheTemplate) {
    auto& parent = MakeParent("Idle");
    SceneObjectPool empty(MakeTemplate("Crate"), &parent, 0);
    engine::SceneObject* first = empty.GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Crate");
    EXPECT_TRUE(empty.DeactiveObjects().empty());

    // A name that already ends in brackets shows that the clone's name is neither extended nor
    // trimmed.
    SceneObjectPool pool(MakeTemplate("Van (Blue)"), &parent, 2);
    // Counted after the pool has made its two clones, so taking those must add nothing to the
    // scene and the third request exactly one object.
    const std::size_t before = world.scene().objects().size();
    pool.GetObject();
    pool.GetObject();
    EXPECT_EQ(world.scene().objects().size(), before);
    engine::SceneObject* extra = pool.GetObject();
    EXPECT_EQ(world.scene().objects().size(), before + 1);
    EXPECT_EQ(extra->name(), "Van (Blue)");
    EXPECT_EQ(pool.ActiveObjects().size(), 3u);
}

TEST_F(SceneObjectPools, GivingBackDeactivatesParksAndQueuesBehindTheIdleOnes) {
    auto& parent = MakeParent("Idle");
    SceneObjectPool pool(MakeTemplate("Crate"), &parent, 3);
    engine::SceneObject* a = pool.GetObject();
    engine::SceneObject* b = pool.GetObject();
    // Moved away from the template's position, so the check below can tell that parking keeps the
    // place where the object was given back.
    a->transform().position({4, 4, 4});

    pool.ReturnObjectToPool(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    EXPECT_EQ(a->transform().position(), glm::vec3(4, 4, 4));
    pool.ReturnObjectToPool(*b);

    // The third clone was idle before either came back.
    engine::SceneObject* third = pool.GetObject();
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.GetObject(), b);
}

TEST_F(SceneObjectPools, AnObjectThatIsNotOutIsLeftAlone) {
    SceneObjectPool pool(MakeTemplate("Crate"), nullptr, 1);
    engine::SceneObject* taken = pool.GetObject();
    pool.ReturnObjectToPool(*taken);
    // Unlike the plain Pool, this one accepts an object only while it is out, so the second return
    // adds no second listing.
    pool.ReturnObjectToPool(*taken);  // twice
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);

    // It shares the clones' name, so a pool that went by name would take it. It must also stay
    // active: the refusal comes before anything is done to the object.
    auto& stranger = world.scene().CreateObject("Crate");
    pool.ReturnObjectToPool(stranger);  // never taken
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);
}

TEST_F(SceneObjectPools, AnIdleCloneDestroyedElsewhereIsDroppedAndReplaced) {
    engine::ScopedLogCapture log;
    SceneObjectPool pool(MakeTemplate("Crate"), nullptr, 1);
    engine::Destroy(*pool.DeactiveObjects()[0]);
    world.Step();
    // The request finds the destroyed clone in the idle list, logs it and drops it. Nothing else
    // is idle, so a new clone is made and the caller still gets an object.
    engine::SceneObject* replacement = pool.GetObject();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->name(), "Crate");
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "destroyed outside its pool"));
    EXPECT_EQ(pool.ActiveObjects().size(), 1u);
}

TEST_F(SceneObjectPools, AMissingTemplateMakesNothingAndSaysSo) {
    engine::ScopedLogCapture log;
    auto& crate = MakeTemplate("Crate");
    SceneObjectPool pool(crate, nullptr, 1);
    world.templates().Destroy(crate);
    world.templates().RemoveDestroyed();
    // The template is needed for making clones and not for handing out one that already exists, so
    // the loss shows at the next request. That one returns null and logs an error, and callers
    // have to be ready for it.
    EXPECT_NE(pool.GetObject(), nullptr);  // the idle clone is still there
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "template is missing"));
}

class ComponentPools : public PoolFixture {};

TEST_F(ComponentPools, IdleClonesAreAlwaysInactiveAfterTheirCreationCalls) {
    auto& parent = MakeParent("Idle");
    auto& crate = MakeTemplate("Crate");
    ComponentPool<Crate> pool(*crate.GetComponent<Crate>(), &parent, 2);

    ASSERT_EQ(pool.DeactiveObjects().size(), 2u);
    for (const auto& clone : pool.DeactiveObjects()) {
        EXPECT_FALSE(clone->sceneObject().activeSelf());
        EXPECT_EQ(clone->sceneObject().name(), "Crate");
        EXPECT_EQ(clone->transform().parent(), &parent.transform());
        EXPECT_EQ(clone->transform().position(), glm::vec3(1, 2, 3));
    }
    // Each clone goes through creation while active and is deactivated before the next one is
    // made, hence three calls in turn per clone and not two creations in a row.
    const std::vector<std::string> lifecycle{"Crate:create", "Crate:enable", "Crate:disable",
                                             "Crate:create", "Crate:enable", "Crate:disable"};
    EXPECT_EQ(calls.lines, lifecycle);
}

TEST_F(ComponentPools, HandsOutComponentsFirstInFirstOutAndGrowsByOne) {
    ComponentPool<Crate> pool(*MakeTemplate("Crate").GetComponent<Crate>(), nullptr, 1);
    Crate* a = pool.GetComponentObject();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isActiveAndEnabled());
    EXPECT_EQ(a->transform().parent(), nullptr);
    Crate* grown = pool.GetComponentObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->sceneObject().name(), "Crate");
    EXPECT_EQ(grown->weight, 7);

    // Given back in the reverse of the order they were made, so the requests below show that the
    // queue follows the time of return.
    pool.ReturnComponentObjectToPool(*grown);
    pool.ReturnComponentObjectToPool(*a);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_EQ(pool.GetComponentObject(), grown);
    EXPECT_EQ(pool.GetComponentObject(), a);
}

TEST_F(ComponentPools, AComponentThatIsNotOutIsLeftAlone) {
    ComponentPool<Crate> pool(*MakeTemplate("Crate").GetComponent<Crate>(), nullptr, 1);
    Crate* taken = pool.GetComponentObject();
    pool.ReturnComponentObjectToPool(*taken);
    pool.ReturnComponentObjectToPool(*taken);
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);

    // A Crate like those in the pool but made directly in the scene; it is neither deactivated nor
    // queued.
    auto& stranger = world.scene().CreateObject("Crate").AddComponent<Crate>();
    pool.ReturnComponentObjectToPool(stranger);
    EXPECT_TRUE(stranger.isActiveAndEnabled());
    EXPECT_EQ(pool.DeactiveObjects().size(), 1u);
}

}  // namespace
}  // namespace pool_test
