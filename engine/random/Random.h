#pragma once

#include "engine/random/RandomGenerator.h"

namespace engine {

// The engine's shared random source. It starts from an entropy seed, so play differs from run to
// run; deterministic runs (sim, tests) call InitState first. Draws are those of RandomGenerator:
// integers in [a, b), floats in [a, b].
class Random {
public:
    static void InitState(int seed);

    static int Range(int a, int b) { return Shared().Range(a, b); }
    static float Range(float a, float b) { return Shared().Range(a, b); }
    static float value() { return Shared().Value(); }

    // The whole generator state, to save and restore a sequence.
    static RandomGenerator State() { return Shared(); }
    static void State(const RandomGenerator& state) { Shared() = state; }

    static RandomGenerator& Shared();
};

}  // namespace engine
