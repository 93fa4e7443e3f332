#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// The enabled instances of one behaviour type, in the order in which they were enabled. Types that
// must be found often (the main camera, the canvases under the pointer) add themselves when enabled
// and remove themselves when disabled, so lookups never walk the scene. The list is process-wide;
// callers filter by world. Entries are weak, so a missed removal can never dangle.
template <class T>
class EnabledRegistry {
public:
    static void Add(T& item) {
        auto& list = List();
        const auto same = [&item](const Ref<T>& entry) { return entry.Get() == &item; };
        if (std::find_if(list.begin(), list.end(), same) == list.end()) list.emplace_back(&item);
    }
    static void Remove(const T& item) {
        auto& list = List();
        std::erase_if(list, [&item](const Ref<T>& entry) { return entry.Get() == &item || !entry; });
    }
    static const std::vector<Ref<T>>& Items() { return List(); }

private:
    static std::vector<Ref<T>>& List() {
        static std::vector<Ref<T>> list = [] {
            std::vector<Ref<T>> made;
            made.reserve(16);
            return made;
        }();
        return list;
    }
};

}  // namespace engine
