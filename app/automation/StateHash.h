#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class World;
}

namespace crushlane {

// A checksum of the game's state as it matters for a comparison of two runs: the level being
// played and its state, the stored level number, the placement of every moving body (objects
// with a rigid body or a path cart), every on-screen balance, the objects idle in the pools and
// the shared random source. Floats are taken bit for bit, so two runs that part by one rounding
// step have different checksums. Walks the scene in its own order and allocates nothing.
class StateHash {
public:
    static std::uint64_t Of(engine::World& world);

    // FNV-1a, 64 bits: tiny, portable, and good enough to tell states apart.
    class Fnv {
    public:
        void Bytes(const void* data, std::size_t size);
        void Text(std::string_view text);
        template <class T>
        void Value(const T& value) {
            Bytes(&value, sizeof(value));
        }
        std::uint64_t value() const { return hash_; }

    private:
        std::uint64_t hash_ = 14695981039346656037ULL;
    };
};

}  // namespace crushlane
