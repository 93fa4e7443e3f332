#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names and values of a reflected enumeration, parsed once from the declaration's text.
class EnumInfo {
public:
    struct Entry {
        std::string name;
        int value;
    };

    EnumInfo(std::string_view typeName, std::string_view declaration);

    const std::string& TypeName() const { return typeName_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::optional<int> ValueOf(std::string_view name) const;
    // The name of a value, or empty when the value has none.
    std::string_view NameOf(int value) const;

private:
    int ParseValue(std::string_view text, int fallback) const;

    std::string typeName_;
    std::vector<Entry> entries_;
};

}  // namespace engine

// Declares an enumeration whose names data can use:
//   ENGINE_ENUM(LevelState, Start, Game, Finish)
//   ENGINE_ENUM(EnemyType, Null = 0, Zombie_1, Zombie_2)
#define ENGINE_ENUM(Type, ...)                                                   \
    enum class Type : int { __VA_ARGS__ };                                       \
    inline const ::engine::EnumInfo& EngineEnumInfo(Type) {                      \
        static const ::engine::EnumInfo info(#Type, #__VA_ARGS__);               \
        return info;                                                             \
    }
