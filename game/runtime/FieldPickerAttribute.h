#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

// An editor annotation for a string field whose value names a field of another type: the editor
// offers that type's described fields.
class FieldPickerAttribute {
public:
    template <class T>
    static FieldPickerAttribute Of() {
        T value{};
        engine::FieldList list;
        value.Describe(list);
        FieldPickerAttribute picker;
        picker.Type = std::string(engine::ShortTypeName(typeid(T)));
        for (const auto& entry : list.entries) picker.Fields.emplace_back(entry.name);
        return picker;
    }

    // The position of `current` among the fields; 0 when it is empty or not among them.
    int GetIndex(std::string_view current) const {
        if (current.empty()) return 0;
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            if (Fields[i] == current) return static_cast<int>(i);
        }
        return 0;
    }

    std::string Type;
    std::vector<std::string> Fields;
};

}  // namespace game
