#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Size-classed free lists for coroutine frames, so that starting a routine in play reuses memory
// instead of asking the general heap. Frames above the largest class fall back to the heap.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size);

    // Blocks made so far, for benchmarks and tests.
    static std::size_t ChunksAllocated();

private:
    static constexpr std::size_t ClassSize = 64;
    static constexpr std::size_t ClassCount = 32;  // frames up to 2 KiB
    static constexpr std::size_t BlocksPerChunk = 32;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct State {
        std::array<FreeBlock*, ClassCount> free{};
        std::vector<std::unique_ptr<std::byte[]>> chunks;
    };
    static State& Get();
};

}  // namespace engine
