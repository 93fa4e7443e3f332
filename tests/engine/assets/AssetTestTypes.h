#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/BindableEvent.h"
#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"

// Types the asset tests load, one of every field kind the format has.
namespace asset_test {

ENGINE_ENUM(AssetUnit, Null = 0, Zombie_1, Zombie_2, Zombie_3 = 7)

struct AssetPrice {
    int amount = 0;
    std::string currency;
    ENGINE_INLINE_FIELDS(self, fields) { fields("amount", self.amount)("currency", self.currency); }
};

// A data asset: shared, referenced by path.
class AssetTable : public engine::DataAsset {
public:
    int level = 0;
    std::vector<AssetPrice> prices;
    engine::Ref<AssetTable> next;
    ENGINE_INLINE_FIELDS(self, fields) { fields("level", self.level)("prices", self.prices)("next", self.next); }
};

// A component with data-callable methods, for references and bound listeners.
class AssetTarget : public engine::Behaviour {
public:
    int hits = 0;
    int lastAmount = 0;
    std::string lastWord;
    engine::Ref<engine::Object> lastObject;
    void Hit() { ++hits; }
    void Add(int amount) { lastAmount = amount; }
    void Say(std::string word) { lastWord = std::move(word); }
    void Take(engine::SceneObject* object) { lastObject = object; }
    ENGINE_INLINE_FIELDS(self, fields) { fields("hits", self.hits); }
};

// A component that is not a behaviour: it has no enabled flag.
class AssetPlain : public engine::Component {
public:
    int value = 0;
    ENGINE_INLINE_FIELDS(self, fields) { fields("value", self.value); }
};

// Merge data and the vehicle prefab it describes name each other, as the game's vehicles do.
class AssetMergeData : public engine::DataAsset {
public:
    engine::Ref<engine::SceneObject> skinTemplate;
    ENGINE_INLINE_FIELDS(self, fields) { fields("skinTemplate", self.skinTemplate); }
};

class AssetVehicle : public engine::Component {
public:
    engine::Ref<AssetMergeData> mergeData;
    engine::Ref<engine::SceneObject> variant;
    ENGINE_INLINE_FIELDS(self, fields) { fields("mergeData", self.mergeData)("variant", self.variant); }
};

// Every field kind.
class AssetProbe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    unsigned char small = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 weights{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint;
    engine::LayerMask mask;
    AssetUnit unit = AssetUnit::Null;
    engine::Ref<engine::SceneObject> object;
    engine::Ref<AssetTarget> target;
    engine::Ref<engine::Transform> place;
    engine::Ref<AssetTable> table;
    engine::Ref<engine::SceneObject> prefab;
    engine::Ref<AssetTarget> prefabTarget;
    std::vector<int> numbers;
    std::vector<engine::Ref<AssetTarget>> targets;
    std::vector<AssetPrice> prices;
    std::map<std::string, int> byName;
    std::map<AssetUnit, float> byUnit;
    std::map<engine::Ref<AssetTable>, int> byTable;
    std::map<engine::Ref<engine::SceneObject>, std::string> byObject;
    std::map<int, AssetPrice> byNumber;
    AssetPrice price;
    engine::BindableEvent<> onHit;

    ENGINE_FIELDS;
};

}  // namespace asset_test
