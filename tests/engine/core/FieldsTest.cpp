/*
 * Checks the descriptions that types give of their own fields, and the name tables of enums
 * declared by macro. One description serves three uses here: copying a component when its object
 * is instantiated, writing through untyped handles, and reading the same fields from a const
 * object. The cases pick entries by position, so they depend on the order in which the fields are
 * described. References get special attention, as map keys and inside records, when cloned and
 * after their object is removed.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/time/World.h"

namespace {

// Values count on from the last one given, as in a plain enum: Calm is 0, Angry 5, Sleepy 6. In
// Flags, Huge follows 0x10 and becomes 17, while Alias shares 16 with Big.
ENGINE_ENUM(Mood, Calm, Angry = 5, Sleepy)
ENGINE_ENUM(Flags, None = 0, Big = 0x10, Huge, Alias = Big)

struct Wave {
    int count = 0;
    engine::Ref<engine::SceneObject> spawnPoint;
    int spawnedSoFar = 0;  // runtime state, not described
    ENGINE_INLINE_FIELDS(self, fields) { fields("count", self.count)("spawnPoint", self.spawnPoint); }
};

class Tables final : public engine::Behaviour {
public:
    std::map<engine::Ref<engine::SceneObject>, int> byObject;
    std::map<Mood, std::string> byMood;
    std::vector<Wave> waves;
    Mood mood = Mood::Calm;

    ENGINE_INLINE_FIELDS(self, fields) {
        // The order fixes the positions used below: byObject 0, byMood 1, waves 2, mood 3. Moving
        // a field here means changing those indices too.
        fields("byObject", self.byObject)("byMood", self.byMood)("waves", self.waves)("mood", self.mood);
    }
};

}  // namespace

namespace {

TEST(EnumInfo, NamesAndValuesFollowTheDeclaration) {
    const engine::EnumInfo& info = EngineEnumInfo(Mood{});
    EXPECT_EQ(info.TypeName(), "Mood");
    EXPECT_EQ(info.ValueOf("Angry"), 5);
    EXPECT_EQ(info.ValueOf("Sleepy"), 6);
    EXPECT_EQ(info.NameOf(0), "Calm");
    // An unknown name gives no value at all; a 0 would be mistaken for Calm.
    EXPECT_FALSE(info.ValueOf("Happy").has_value());
    const engine::EnumInfo& flags = EngineEnumInfo(Flags{});
    EXPECT_EQ(flags.ValueOf("Big"), 16);
    EXPECT_EQ(flags.ValueOf("Huge"), 17);
    EXPECT_EQ(flags.ValueOf("Alias"), 16);
}

TEST(Fields, ClonesRepointObjectKeysAndRecordReferencesAndSkipRuntimeState) {
    engine::World world;
    auto& root = world.templates().CreateObject("Root");
    auto& lane = world.templates().CreateObject("Lane", &root.transform());
    auto& outside = world.scene().CreateObject("Outside");
    auto& tables = root.AddComponent<Tables>();
    // One key lies inside the tree to be cloned and the other outside it. The copy must point to
    // its own lane for the first and keep the original object for the second.
    tables.byObject[lane] = 1;
    tables.byObject[outside] = 2;
    tables.byMood[Mood::Angry] = "grr";
    // The 99 goes into the field left out of the description, so the copy must show the default 0
    // there.
    tables.waves.push_back({3, lane, 99});
    tables.mood = Mood::Sleepy;

    auto& copy = engine::Instantiate(root);
    const auto& copied = *copy.GetComponent<Tables>();
    engine::SceneObject& copiedLane = copy.transform().GetChild(0)->sceneObject();
    ASSERT_EQ(copied.byObject.size(), 2u);
    EXPECT_EQ(copied.byObject.at(engine::Ref<engine::SceneObject>(copiedLane)), 1);
    EXPECT_EQ(copied.byObject.at(engine::Ref<engine::SceneObject>(outside)), 2);
    EXPECT_EQ(copied.byMood.at(Mood::Angry), "grr");
    ASSERT_EQ(copied.waves.size(), 1u);
    EXPECT_EQ(copied.waves[0].count, 3);
    EXPECT_EQ(copied.waves[0].spawnPoint.Get(), &copiedLane);
    EXPECT_EQ(copied.waves[0].spawnedSoFar, 0);
    EXPECT_EQ(copied.mood, Mood::Sleepy);
}

TEST(Fields, AReadVisitOfAConstObjectSeesWhatTheWriteVisitSetDownToNestedReferences) {
    engine::World world;
    auto& lane = world.scene().CreateObject("Lane");
    auto& gone = world.scene().CreateObject("Gone");
    auto& tables = world.scene().CreateObject("Root").AddComponent<Tables>();
    // The element has to exist before it is visited, because the write below reaches into the
    // vector at index 0.
    tables.waves.resize(1);

    engine::FieldList write;
    tables.Describe(write);
    const engine::FieldHandle mood = write.entries[3].field;
    mood.type->setInt(mood.value, static_cast<std::int64_t>(Mood::Angry));
    const engine::FieldHandle waves = write.entries[2].field;
    engine::FieldList wave;
    // Descends one level: the vector's element type describes the record at index 0 into a list of
    // its own, whose handles write straight into tables.waves[0]. Entry 0 there is count, entry 1
    // spawnPoint.
    waves.type->element()->describe(waves.type->at(waves.value, 0), wave);
    wave.entries[0].field.type->setInt(wave.entries[0].field.value, 4);
    wave.entries[1].field.type->setTarget(wave.entries[1].field.value, &lane);
    tables.byObject[engine::Ref<engine::SceneObject>(gone)] = 7;
    // The map keeps its entry when the key's object is removed, which leaves one reference that
    // was assigned but no longer resolves.
    world.scene().Destroy(gone);
    world.Step();

    const Tables& view = tables;
    engine::ConstFieldList read;
    view.Describe(read);
    ASSERT_EQ(read.entries.size(), write.entries.size());
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        EXPECT_EQ(read.entries[i].name, write.entries[i].name);
        // Equal addresses show that both visits hand out the fields themselves and not copies.
        EXPECT_EQ(read.entries[i].field.value, write.entries[i].field.value);
    }
    EXPECT_EQ(read.entries[3].field.type->getInt(read.entries[3].field.value), static_cast<std::int64_t>(Mood::Angry));
    EXPECT_EQ(view.waves[0].count, 4);
    EXPECT_EQ(view.waves[0].spawnPoint.Get(), &lane);

    std::vector<const engine::Object*> live;
    int dangling = 0;
    for (const auto& entry : read.entries) {
        engine::ForEachReference(entry.field, [&](const engine::RefBase& ref) {
            if (ref.GetObject()) live.push_back(ref.GetObject());
            // Assigned without an object means that the target was removed; a reference that was
            // never set is not counted.
            if (ref.IsAssigned() && !ref.GetObject()) ++dangling;
        });
    }
    EXPECT_EQ(live, std::vector<const engine::Object*>{&lane});
    EXPECT_EQ(dangling, 1);  // the key of the removed object
}

TEST(Fields, AWriteVisitOfATransformMovesItsWorldPlacementOnceTheWriteIsReported) {
    engine::World world;
    auto& parent = world.scene().CreateObject("Parent");
    auto& child = world.scene().CreateObject("Child", &parent.transform());
    EXPECT_EQ(child.transform().position(), glm::vec3(0.0f));  // the world placement is now cached
    const std::uint64_t before = child.transform().changeStamp();

    engine::FieldList placement;
    parent.transform().Describe(placement);
    ASSERT_EQ(placement.entries[0].name, "position");
    *static_cast<glm::vec3*>(placement.entries[0].field.value) = {1.0f, 2.0f, 3.0f};
    // The line above wrote through a raw pointer, past any setter, so the transform must be told
    // before the child's cached world placement can be renewed.
    parent.transform().OnFieldsWritten();

    EXPECT_EQ(child.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // Only the parent was written, yet the child's stamp must rise, since its world placement
    // changed with it.
    EXPECT_GT(child.transform().changeStamp(), before);
}

}  // namespace
