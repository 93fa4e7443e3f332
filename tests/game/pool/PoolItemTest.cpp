/*
 * Checks that a PoolItem raises its two events only through Enabled and Disabled, and not when its
 * object is switched off and on. It also checks that both methods can be found by name in the type
 * registry and that a copy keeps the item type.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/World.h"
#include "game/pool/PoolItem.h"

namespace {

using game::Pool::PoolItem;

TEST(PoolItems, RaiseTheirEventsOnlyWhenAsked) {
    engine::World world;
    auto& item = world.scene().CreateObject("Vehicle_1").AddComponent<PoolItem>();
    int enabled = 0;
    int disabled = 0;
    item.ItemEnabled.Add([&enabled] { ++enabled; });
    item.ItemDisabled.Add([&disabled] { ++disabled; });
    item.sceneObject().SetActive(false);  // the engine's own calls do not raise them
    item.sceneObject().SetActive(true);
    EXPECT_EQ(enabled + disabled, 0);
    item.Enabled();
    // Called twice on purpose: the item does not track its state, so a repeated call raises the
    // event again and the count reaches 2.
    item.Disabled();
    item.Disabled();
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 2);

    PoolItem& quiet = world.scene().CreateObject("quiet").AddComponent<PoolItem>();
    quiet.Enabled();  // no listeners: nothing to do
}

TEST(PoolItems, CanBeCalledFromDataAndKeepTheirItemTypeInCopies) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("PoolItem");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindMethod("Enabled"), nullptr);
    EXPECT_NE(type->FindMethod("Disabled"), nullptr);

    engine::World world;
    auto& original = world.templates().CreateObject("Vehicle_1").AddComponent<PoolItem>();
    original.itemType = "Vehicle_1";
    EXPECT_EQ(engine::Instantiate(original).itemType, "Vehicle_1");
}

}  // namespace
