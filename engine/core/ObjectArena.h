#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CRUSHLANE_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUSHLANE_ARENA_POISONS 1
#endif
#endif

namespace engine {

// Where scene objects, components and data assets live (Object's operator new and delete).
//
// A frame walks thousands of behaviours and their transforms in the order they were made. Made
// one by one on the general heap, each lies wherever a free block was, between strings and vectors
// of every other object, and each one a frame touches is a fresh cache miss. The arena gives every
// size (rounded up to Grain bytes) its own chunks and hands out their slots in order, so the
// objects of one kind made one after another lie one after another: a pooled zombie's transforms
// side by side, the walkers of a crowd at an even stride, which the processor reads ahead by itself.
//
// A freed slot goes on its size's free list and is the next one handed out (last freed, first
// reused). Chunks are never given back: a level that ends leaves its slots for the next one. They
// start small (a scene with a few objects of a size reserves a few kilobytes for it) and double up
// to MaxChunkBytes. Objects larger than LargestPooled come from the general heap.
//
// Like the handle table, the arena belongs to the thread that runs the worlds: objects are made and
// removed there only. In sanitizer builds each slot is followed by a poisoned gap and a freed slot
// is poisoned until it is handed out again, so overruns and uses after removal are still caught.
class ObjectArena {
public:
    static constexpr std::size_t Grain = 16;
    static constexpr std::size_t LargestPooled = 1024;
    static constexpr std::size_t FirstChunkBytes = 16 * 1024;
    static constexpr std::size_t MaxChunkBytes = 256 * 1024;
#ifdef CRUSHLANE_ARENA_POISONS
    // Sanitizer builds: the poisoned gap after each slot, and the freed slots of a size held back
    // (poisoned) before the oldest of them is handed out again.
    static constexpr std::size_t GapBytes = Grain;
    static constexpr std::size_t HeldBackSlots = 64;
#else
    static constexpr std::size_t GapBytes = 0;
    static constexpr std::size_t HeldBackSlots = 0;
#endif

    static void* Allocate(std::size_t size);
    // `size` is the size the object was allocated with (sized delete gives it).
    static void Release(void* address, std::size_t size);

    // How far apart two objects of this size made one after the other lie, within a chunk.
    static constexpr std::size_t StrideOf(std::size_t size) {
        return ((size > 0 ? size : 1) + Grain - 1) / Grain * Grain + GapBytes;
    }

    // Bytes reserved in chunks, all sizes together, and the slots handed out and not yet released.
    static std::size_t ReservedBytes();
    static std::size_t SlotsInUse();
};

}  // namespace engine
