/*
 * Advances a 64-bit state and shapes its 32-bit outputs into integer and float draws; a float draw
 * takes exactly one output, while Below may take several.
 */
#include "engine/random/RandomGenerator.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr double kTop = 16777215.0;  // 2^24 - 1; dividing (not multiplying by 1/kTop) gives exactly 1
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t RandomGenerator::Next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, which would be undefined, into 0 when rotation is 0.
    return (xorshifted >> rotation) | (xorshifted << ((0u - rotation) & 31u));
}

std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Unsigned wraparound makes this 2^32 mod bound: for bound 10 it is 6, which leaves 4294967290
    // accepted outputs, a multiple of 10.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Subtracted in 64 bits because b - a can overflow an int; the widest span, 2^32 - 1, still
    // fits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + Below(span));
}

float RandomGenerator::Value() { return static_cast<float>((Next() >> 8u) / kTop); }

float RandomGenerator::Range(float a, float b) {
    const double t = (Next() >> 8u) / kTop;
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // Both bounds are floats, so rounding a clamped double back to float cannot leave [a, b].
    const double r = std::clamp(static_cast<double>(a) + (static_cast<double>(b) - a) * t, low, high);
    return static_cast<float>(r);
}

}  // namespace engine
