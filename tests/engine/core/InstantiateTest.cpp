/*
 * Builds small object trees among a world's templates, copies them with engine::Instantiate, and
 * checks what the copy holds and which lifecycle calls it got. A probe component holds references
 * into and out of its own tree and reports its hooks to a log owned by the fixture. The copying
 * tests fill in the template first, then inspect the copy straight after the call, without
 * stepping the world. The last test searches by component type instead of copying.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/time/World.h"
#include "support/CallLog.h"

namespace {

using test_support::CallLog;

// A component that points at things inside and outside its tree.
class Pointer final : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> insideObject;
    engine::Ref<engine::Transform> insideTransform;
    engine::Ref<engine::SceneObject> outside;
    std::vector<engine::Ref<engine::SceneObject>> list;
    int number = 0;
    int runtimeOnly = 0;  // not described: every copy starts from the constructor value
    static inline CallLog* log = nullptr;  // shared by every copy, set by the test

    void OnCreate() override {
        // The text tells where the reference points when the hook runs: "(template)" if it still
        // leads to the original, "(copy)" once it has been re-pointed. An empty reference is
        // tested first, so no name is read through it.
        if (log) log->Add(name(), insideObject ? "create sees " + insideObject->name() + (insideObject->IsTemplate() ? " (template)" : " (copy)") : "create");
    }
    void OnEnable() override {
        if (log) log->Add(name(), "enable");
    }
    // A new member must be listed here too if copies are to receive it. This also holds for
    // references, which are re-pointed into the copied tree by way of this list.
    ENGINE_INLINE_FIELDS(self, fields) {
        fields("insideObject", self.insideObject)("insideTransform", self.insideTransform)("outside", self.outside)(
            "list", self.list)("number", self.number);
    }
};

class Instantiating : public ::testing::Test {
protected:
    void SetUp() override { Pointer::log = &log; }
    // The pointer is static and would otherwise outlast this test's log, which dies with the
    // fixture.
    void TearDown() override { Pointer::log = nullptr; }

    CallLog log;  // outlives the world, whose teardown still reports
    engine::World world;
};

TEST_F(Instantiating, InsideReferencesFollowTheCopyAndOutsideOnesStay) {
    auto& outsider = world.scene().CreateObject("outsider");
    auto& root = world.templates().CreateObject("Root");
    auto& child = world.templates().CreateObject("Child", &root.transform());
    auto& pointer = root.AddComponent<Pointer>();
    pointer.insideObject = child;
    pointer.insideTransform = child.transform();
    pointer.outside = outsider;
    // One entry of each kind, so that re-pointing is checked for each element and not for the list
    // as a whole.
    pointer.list = {child, outsider};
    pointer.number = 7;
    pointer.runtimeOnly = 9;

    auto& copy = engine::Instantiate(root);
    auto* copied = copy.GetComponent<Pointer>();
    ASSERT_NE(copied, nullptr);
    // Reached through the copy's own hierarchy, so the references below are compared with the new
    // child and not with the template's.
    engine::SceneObject* copiedChild = &copy.transform().GetChild(0)->sceneObject();
    EXPECT_EQ(copy.name(), "Root");
    EXPECT_EQ(copiedChild->name(), "Child");
    EXPECT_EQ(copied->insideObject.Get(), copiedChild);
    EXPECT_EQ(copied->insideTransform.Get(), &copiedChild->transform());
    EXPECT_EQ(copied->outside.Get(), &outsider);
    ASSERT_EQ(copied->list.size(), 2u);
    EXPECT_EQ(copied->list[0].Get(), copiedChild);
    EXPECT_EQ(copied->list[1].Get(), &outsider);
    EXPECT_EQ(copied->number, 7);
    EXPECT_EQ(copied->runtimeOnly, 0);
    EXPECT_FALSE(copy.IsTemplate());
    // The template itself is untouched.
    EXPECT_EQ(pointer.insideObject.Get(), &child);
}

TEST_F(Instantiating, CreationAndEnableCallsRunInsideTheCallInHierarchyOrder) {
    auto& root = world.templates().CreateObject("Root");
    auto& child = world.templates().CreateObject("Child", &root.transform());
    // The root refers to an object whose hooks run after its own, so its OnCreate shows whether
    // the later copy is already in place.
    root.AddComponent<Pointer>().insideObject = child;
    child.AddComponent<Pointer>();
    EXPECT_TRUE(log.lines.empty());  // templates get no lifecycle calls

    engine::Instantiate(root);
    // Every copy exists and is re-pointed before the first hook runs.
    const std::vector<std::string> expected{"Root:create sees Child (copy)", "Root:enable", "Child:create",
                                            "Child:enable"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(Instantiating, CopiesOfInactiveObjectsWaitForActivation) {
    auto& root = world.templates().CreateObject("Root");
    root.SetActive(false);
    root.AddComponent<Pointer>();
    auto& copy = engine::Instantiate(root);
    auto* pointer = copy.GetComponent<Pointer>();
    EXPECT_FALSE(pointer->IsCreated());
    // Creation is caught up within this call; the checks below need no step of the world.
    copy.SetActive(true);
    EXPECT_TRUE(pointer->IsCreated());
    EXPECT_TRUE(pointer->isActiveAndEnabled());
}

TEST_F(Instantiating, PlacementAndParentAreAppliedToTheRoot) {
    auto& parent = world.scene().CreateObject("parent");
    parent.transform().position({10, 0, 0});
    auto& root = world.templates().CreateObject("Root");
    root.transform().localPosition({1, 2, 3});
    // With no placement given, the template's local one is kept under the parent: x is 10 + 1 =
    // 11, y and z stay 2 and 3.
    auto& kept = engine::Instantiate(root, &parent.transform());
    EXPECT_EQ(kept.transform().parent(), &parent.transform());
    EXPECT_EQ(kept.transform().position(), glm::vec3(11, 2, 3));
    // glm::quat takes w first, so this is the identity rotation. The given position replaces the
    // template's (1, 2, 3).
    auto& placed = engine::Instantiate(root, glm::vec3(5, 5, 5), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed.transform().position(), glm::vec3(5, 5, 5));
}

TEST_F(Instantiating, FindFirstIgnoresTemplatesAndInactiveObjects) {
    world.templates().CreateObject("template").AddComponent<Pointer>();
    EXPECT_EQ(engine::FindFirst<Pointer>(), nullptr);
    auto& hidden = world.scene().CreateObject("hidden");
    hidden.AddComponent<Pointer>();
    // The component was added while its object was active; switching the object off is enough to
    // hide it from the search.
    hidden.SetActive(false);
    EXPECT_EQ(engine::FindFirst<Pointer>(), nullptr);
    auto& shown = world.scene().CreateObject("shown").AddComponent<Pointer>();
    EXPECT_EQ(engine::FindFirst<Pointer>(), &shown);
}

}  // namespace
