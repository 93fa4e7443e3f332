#include "engine/core/ObjectArena.h"

#include <algorithm>
#include <array>
#include <new>

#ifdef CRUSHLANE_ARENA_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t SizeClasses = ObjectArena::LargestPooled / ObjectArena::Grain + 1;
// Slots start on a cache line: the chunk's header (its link to the one before) takes the first.
constexpr std::size_t ChunkHeaderBytes = 64;
constexpr std::align_val_t ChunkAlignment{64};

#ifdef CRUSHLANE_ARENA_POISONS
// The gap after every slot stays poisoned, and freed slots are held back a while before they are
// reused, so that a use after removal reads poison rather than the object that took the slot.
constexpr std::size_t HeldBackSlots = ObjectArena::HeldBackSlots;
void Poison(void* address, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }
void Unpoison(void* address, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

struct FreeSlot {
    FreeSlot* next;
};

struct Chunk {
    Chunk* previous;
};

// The slots of one rounded size.
struct SizeClass {
    FreeSlot* freeSlots = nullptr;
    char* next = nullptr;  // the first slot never handed out, in the newest chunk
    char* end = nullptr;
    Chunk* newest = nullptr;  // chunks stay linked, so they stay reachable for leak checkers
    std::size_t nextChunkBytes = ObjectArena::FirstChunkBytes;
#ifdef CRUSHLANE_ARENA_POISONS
    std::array<void*, HeldBackSlots> heldBack{};
    std::size_t heldBackCount = 0;
    std::size_t heldBackNext = 0;
#endif
};

// Constant-initialised, so that it exists before any object and outlives every static one.
constinit std::array<SizeClass, SizeClasses> sizeClasses{};
constinit std::size_t reservedBytes = 0;
constinit std::size_t slotsInUse = 0;

std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) + ObjectArena::Grain - 1) / ObjectArena::Grain; }
std::size_t SlotBytes(std::size_t sizeClass) { return sizeClass * ObjectArena::Grain; }
std::size_t SlotStride(std::size_t sizeClass) { return ObjectArena::StrideOf(SlotBytes(sizeClass)); }

void AddChunk(SizeClass& slots, std::size_t stride) {
    const std::size_t bytes = std::max(slots.nextChunkBytes, ChunkHeaderBytes + stride);
    auto* base = static_cast<char*>(::operator new(bytes, ChunkAlignment));
    reservedBytes += bytes;
    slots.nextChunkBytes = std::min(slots.nextChunkBytes * 2, ObjectArena::MaxChunkBytes);
    auto* chunk = reinterpret_cast<Chunk*>(base);
    chunk->previous = slots.newest;
    slots.newest = chunk;
    slots.next = base + ChunkHeaderBytes;
    slots.end = base + bytes;
    Poison(slots.next, static_cast<std::size_t>(slots.end - slots.next));
}

void PushFree(SizeClass& slots, void* address, std::size_t slotBytes) {
    auto* slot = static_cast<FreeSlot*>(address);
    slot->next = slots.freeSlots;
    slots.freeSlots = slot;
    Poison(address, slotBytes);
}

}  // namespace

void* ObjectArena::Allocate(std::size_t size) {
    if (size > LargestPooled) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& slots = sizeClasses[sizeClass];
    const std::size_t slotBytes = SlotBytes(sizeClass);
    ++slotsInUse;
    if (FreeSlot* slot = slots.freeSlots) {
        Unpoison(slot, slotBytes);
        slots.freeSlots = slot->next;
        return slot;
    }
    const std::size_t stride = SlotStride(sizeClass);
    if (static_cast<std::size_t>(slots.end - slots.next) < stride) AddChunk(slots, stride);
    char* slot = slots.next;
    slots.next += stride;
    Unpoison(slot, slotBytes);
    return slot;
}

void ObjectArena::Release(void* address, std::size_t size) {
    if (!address) return;
    if (size > LargestPooled) {
        ::operator delete(address);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& slots = sizeClasses[sizeClass];
    const std::size_t slotBytes = SlotBytes(sizeClass);
    --slotsInUse;
#ifdef CRUSHLANE_ARENA_POISONS
    Poison(address, slotBytes);
    if (slots.heldBackCount < HeldBackSlots) {
        slots.heldBack[(slots.heldBackNext + slots.heldBackCount++) % HeldBackSlots] = address;
        return;
    }
    // The longest held back goes free; this one takes its place.
    void* oldest = slots.heldBack[slots.heldBackNext];
    slots.heldBack[slots.heldBackNext] = address;
    slots.heldBackNext = (slots.heldBackNext + 1) % HeldBackSlots;
    Unpoison(oldest, sizeof(FreeSlot));
    address = oldest;
#endif
    PushFree(slots, address, slotBytes);
}

std::size_t ObjectArena::ReservedBytes() { return reservedBytes; }

std::size_t ObjectArena::SlotsInUse() { return slotsInUse; }

}  // namespace engine
