/*
 * Keeps the table of layer names and turns names into indices and bit masks for LayerMask. Lookups
 * go through Table(), and resetting the names resets the collision matrix too.
 */
#include "engine/core/Layers.h"

#include "engine/core/LayerCollisions.h"
#include "engine/core/LayerMask.h"

namespace engine {

// Built on the first call, so static initialisers elsewhere can already use it.
std::array<std::string, Layers::Count>& Layers::Table() {
    static std::array<std::string, Count> table = [] {
        std::array<std::string, Count> names;
        names[0] = "Default";
        return names;
    }();
    return table;
}

const std::string& Layers::Name(int layer) {
    // Static, because a reference to it is returned.
    static const std::string none;
    return layer >= 0 && layer < Count ? Table()[layer] : none;
}

void Layers::SetName(int layer, std::string_view name) {
    if (layer >= 0 && layer < Count) Table()[layer] = std::string(name);
}

int Layers::IndexOf(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int layer = 0; layer < Count; ++layer) {
        if (table[layer] == name) return layer;
    }
    return -1;
}

void Layers::Reset() {
    auto& table = Table();
    table.fill({});
    table[0] = "Default";
    LayerCollisions::Reset();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        const int layer = Layers::IndexOf(name);
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::IndexOf(name); }

std::string LayerMask::LayerToName(int layer) { return Layers::Name(layer); }

}  // namespace engine
