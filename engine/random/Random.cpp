/*
 * Holds the one generator behind the shared draws, built on first use.
 */
#include "engine/random/Random.h"

#include <random>

namespace engine {

namespace {
std::uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32u) | device();
}
}  // namespace

// Widening keeps the sign, so seed -1 becomes 2^64 - 1.
void Random::InitState(int seed) { Shared().Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))); }

RandomGenerator& Random::Shared() {
    static RandomGenerator shared(EntropySeed());
    return shared;
}

}  // namespace engine
