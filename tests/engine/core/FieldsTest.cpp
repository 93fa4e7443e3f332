#include <gtest/gtest.h>

#include <map>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/time/World.h"

namespace {

ENGINE_ENUM(Mood, Calm, Angry = 5, Sleepy)
ENGINE_ENUM(Flags, None = 0, Big = 0x10, Huge, Alias = Big)

struct Wave {
    int count = 0;
    engine::Ref<engine::SceneObject> spawnPoint;
    int spawnedSoFar = 0;  // runtime state, not described
    void Describe(engine::Fields& fields) { fields("count", count)("spawnPoint", spawnPoint); }
};

class Tables final : public engine::Behaviour {
public:
    std::map<engine::Ref<engine::SceneObject>, int> byObject;
    std::map<Mood, std::string> byMood;
    std::vector<Wave> waves;
    Mood mood = Mood::Calm;

    void Describe(engine::Fields& fields) override {
        fields("byObject", byObject)("byMood", byMood)("waves", waves)("mood", mood);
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
    tables.byObject[lane] = 1;
    tables.byObject[outside] = 2;
    tables.byMood[Mood::Angry] = "grr";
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

TEST(Fields, DescriptionsExposeKindsForLoaders) {
    Tables tables;
    engine::FieldList fields;
    tables.Describe(fields);
    ASSERT_EQ(fields.entries.size(), 4u);
    EXPECT_EQ(fields.entries[0].field.type->kind, engine::FieldKind::Map);
    EXPECT_EQ(fields.entries[0].field.type->key()->kind, engine::FieldKind::Reference);
    EXPECT_EQ(fields.entries[2].field.type->kind, engine::FieldKind::List);
    EXPECT_EQ(fields.entries[2].field.type->element()->kind, engine::FieldKind::Record);
    EXPECT_EQ(fields.entries[3].field.type->kind, engine::FieldKind::Enum);
    EXPECT_EQ(fields.entries[3].field.type->enumInfo()->ValueOf("Angry"), 5);
}

}  // namespace
