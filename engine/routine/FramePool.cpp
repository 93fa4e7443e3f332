/*
 * Serves blocks from free lists by rounded-up size and carves a new chunk when a list is empty.
 * Release must get the size given to Allocate, since the size alone picks the list or the heap.
 * Released blocks go back to their list, and chunks are kept for reuse.
 */
#include "engine/routine/FramePool.h"

#include <new>

namespace engine {

FramePool::State& FramePool::Get() {
    static State state;
    return state;
}

void* FramePool::Allocate(std::size_t size) {
    // Rounds up: 65 bytes give index 2, a 128-byte block; 2049 give 33, past the last class.
    const std::size_t index = (size + ClassSize - 1) / ClassSize;
    if (index == 0 || index > ClassCount) return ::operator new(size);
    State& state = Get();
    FreeBlock*& head = state.free[index - 1];
    if (!head) {
        const std::size_t blockSize = index * ClassSize;
        state.chunks.push_back(std::make_unique<std::byte[]>(blockSize * BlocksPerChunk));
        std::byte* chunk = state.chunks.back().get();
        for (std::size_t i = BlocksPerChunk; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
            block->next = head;
            head = block;
        }
    }
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void FramePool::Release(void* block, std::size_t size) {
    const std::size_t index = (size + ClassSize - 1) / ClassSize;
    if (index == 0 || index > ClassCount) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    FreeBlock*& head = Get().free[index - 1];
    freed->next = head;
    head = freed;
}

std::size_t FramePool::ChunksAllocated() { return Get().chunks.size(); }

}  // namespace engine
