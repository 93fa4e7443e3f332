#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatType.h"

namespace game {

// The statistics rows by statistic, in the order they were authored: that order is the order in
// which the statistics screen counts them up, so this map keeps it rather than sorting by key.
class StatItems {
public:
    using Entry = std::pair<StatType, engine::Ref<StatItem>>;

    // The row of a statistic; none when the map has no entry for it (or the row is gone).
    StatItem* Find(StatType type) const {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [type](const Entry& entry) { return entry.first == type; });
        return found == entries_.end() ? nullptr : found->second.Get();
    }
    bool Contains(StatType type) const {
        return std::any_of(entries_.begin(), entries_.end(), [type](const Entry& entry) { return entry.first == type; });
    }
    // The entry of a statistic, added at the end when there is none yet.
    engine::Ref<StatItem>& operator[](StatType type) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [type](const Entry& entry) { return entry.first == type; });
        if (found != entries_.end()) return found->second;
        return entries_.emplace_back(type, nullptr).second;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace game

namespace engine {

// Described as a map, so that data writes it as one (as {"key": ..., "value": ...} pairs when the
// order matters) and copies keep the authored order.
template <>
struct FieldTraits<game::StatItems> {
    using Map = game::StatItems;
    static FieldType Make() {
        FieldType type{};
        type.kind = FieldKind::Map;
        type.typeName = "map";
        type.key = [] { return &FieldTypeOf<game::StatType>(); };
        type.element = [] { return &FieldTypeOf<Ref<game::StatItem>>(); };
        type.size = [](const void* v) { return static_cast<const Map*>(v)->size(); };
        type.clear = [](void* v) { static_cast<Map*>(v)->clear(); };
        type.emplace = [](void* v, const void* key) -> void* {
            return &(*static_cast<Map*>(v))[*static_cast<const game::StatType*>(key)];
        };
        type.forEach = [](const void* v, const std::function<void(const void*, const void*)>& visit) {
            for (const auto& [key, value] : static_cast<const Map*>(v)->Entries()) visit(&key, &value);
        };
        type.copy = [](void* destination, const void* source) {
            static_cast<Map*>(destination)->Entries() = static_cast<const Map*>(source)->Entries();
        };
        type.remap = [](void* v, const RefRemapper& remapper) {
            for (auto& entry : static_cast<Map*>(v)->Entries()) remapper(entry.second);
        };
        return type;
    }
};

}  // namespace engine
