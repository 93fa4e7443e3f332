#pragma once

#include <cstdint>

namespace engine {

// A seedable pseudo-random generator whose sequence is the same on every platform and standard
// library: PCG32 (M. E. O'Neill, "PCG: A Family of Simple Fast Space-Efficient Statistically Good
// Algorithms for Random Number Generation", 2014), variant XSH RR: 64-bit LCG state, 32-bit output
// by xorshift-high then random rotation.
//
// Seeding follows the reference pcg32_srandom: the increment is (stream << 1) | 1; the state
// starts at 0, steps once, takes the seed added, and steps again. So seed 42 on stream 54 gives
// the reference sequence 0xa15c02b7, 0x7b47f409, ...
//
// Draws never use std::uniform_*_distribution, whose results differ between standard libraries:
// - Below(n): unbiased [0, n) by rejection, as the reference pcg32_boundedrand (reject outputs
//   below 2^32 mod n, then take the remainder).
// - Range(int a, int b): a + Below(b - a), so [a, b); a when b <= a, without drawing.
// - Value(): the top 24 bits of one output divided by 2^24 - 1, so [0, 1] with both ends
//   reachable and every value a float holds exactly.
// - Range(float a, float b): a + (b - a) * Value(), worked in double and clamped, so [a, b] with
//   both ends included (also when b < a).
class RandomGenerator {
public:
    // The stream whose increment is the reference implementation's default, 1442695040888963407.
    static constexpr std::uint64_t kDefaultStream = 0x14057B7EF767814FULL >> 1;

    explicit RandomGenerator(std::uint64_t seed, std::uint64_t stream = kDefaultStream) { Seed(seed, stream); }

    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    // The next raw 32-bit output.
    std::uint32_t Next();
    // A uniform integer in [0, bound); 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);

    int Range(int a, int b);
    float Range(float a, float b);
    float Value();

    bool operator==(const RandomGenerator&) const = default;

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace engine
