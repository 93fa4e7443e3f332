#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// Whether a component's class is a T, answered once per class and remembered. Looking a component
// up by type (GetComponent and its kin) asks this of every component it passes, and a failed
// dynamic_cast walks the class's bases comparing type names, which made those lookups a visible
// part of a frame. A class is a T or not for the whole run, so the answer of the first cast is kept
// in a small table per T, keyed by the class's type_info. A full table only means more casts.
template <class T>
class ComponentCast {
public:
    static T* Of(Component* component) {
        if constexpr (std::is_same_v<T, Component>) {
            return component;
        } else if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(component);  // an interface beside Component: a cross-cast each time
        } else {
            if (!component) return nullptr;
            const std::type_info* type = &typeid(*component);
            const std::size_t start = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
            for (std::size_t probe = 0; probe < Slots; ++probe) {
                Entry& entry = table_[(start + probe) % Slots];
                if (entry.type == type) return entry.isT ? static_cast<T*>(component) : nullptr;
                if (entry.type) continue;
                T* cast = dynamic_cast<T*>(component);
                entry = {type, cast != nullptr};
                return cast;
            }
            return dynamic_cast<T*>(component);
        }
    }

private:
    static constexpr std::size_t Slots = 64;
    struct Entry {
        const std::type_info* type = nullptr;
        bool isT = false;
    };
    static inline std::array<Entry, Slots> table_{};
};

}  // namespace engine
