#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/core/ObjectArena.h"

namespace engine {

class TypeInfo;

// A weak identity for any engine object: a slot in the process-wide handle table plus the
// generation the slot had when the object took it. A handle whose object has been removed keeps
// its numbers but no longer resolves, so nothing ever dangles.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool operator==(const ObjectHandle&) const = default;
};

class Object;

// The table behind every handle. Slots are recycled with a new generation, so resolving a handle is
// two loads and a compare.
class HandleTable {
public:
    static ObjectHandle Acquire(Object& object);
    static void Release(ObjectHandle handle);
    static Object* Resolve(ObjectHandle handle) {
        const auto& entries = Entries();
        if (handle.generation == 0 || handle.slot >= entries.size()) return nullptr;
        const Entry& entry = entries[handle.slot];
        return entry.generation == handle.generation ? entry.object : nullptr;
    }
    static std::size_t LiveCount();
    // Slots freed and not yet handed out again; the next handles reuse them, last freed first.
    static std::size_t FreeSlotCount();

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Constant-initialised, so that they exist before any object and outlive every static one, and a
    // lookup reads them directly. Slot 0 is never handed out.
    static std::vector<Entry>& Entries() { return entries_; }
    static std::vector<std::uint32_t>& FreeSlots() { return freeSlots_; }
    static inline std::vector<Entry> entries_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

// Base of everything a Ref can point at: scene objects, components and data assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects live in the object arena, each size beside the others of its size in the order made
    // (see ObjectArena); a type aligned beyond the arena's slots comes from the general heap.
    static void* operator new(std::size_t size) { return ObjectArena::Allocate(size); }
    static void operator delete(void* address, std::size_t size) { ObjectArena::Release(address, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* address, std::size_t, std::align_val_t alignment) {
        ::operator delete(address, alignment);
    }

    ObjectHandle Handle() const { return handle_; }
    int GetInstanceID() const { return instanceId_; }

private:
    ObjectHandle handle_;
    int instanceId_;
};

}  // namespace engine
