#include "engine/core/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

ObjectHandle HandleTable::Acquire(Object& object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    if (entries.empty()) entries.push_back({});  // slot 0
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        const std::size_t capacity = entries.capacity();
        entries.push_back({});
        // Every slot may be free at once: with room for all of them, removing objects in play (a
        // coin that lands) never grows the free list.
        if (entries.capacity() != capacity) free.reserve(entries.capacity());
    }
    Entry& entry = entries[slot];
    entry.object = &object;
    if (++entry.generation == 0) entry.generation = 1;
    return {slot, entry.generation};
}

void HandleTable::Release(ObjectHandle handle) {
    auto& entries = Entries();
    if (handle.slot == 0 || handle.slot >= entries.size()) return;
    Entry& entry = entries[handle.slot];
    if (entry.generation != handle.generation) return;
    entry.object = nullptr;
    if (++entry.generation == 0) entry.generation = 1;
    FreeSlots().push_back(handle.slot);
}

std::size_t HandleTable::LiveCount() {
    return Entries().empty() ? 0 : Entries().size() - 1 - FreeSlots().size();
}

std::size_t HandleTable::FreeSlotCount() { return FreeSlots().size(); }

Object::Object() : handle_(HandleTable::Acquire(*this)), instanceId_(nextInstanceId++) {}

Object::~Object() { HandleTable::Release(handle_); }

}  // namespace engine
