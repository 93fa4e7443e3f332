#pragma once

#include <limits>

#include <glm/vec3.hpp>

namespace engine {

// The box in which dynamic bodies move: the project's "simulationBounds". After each physics step a
// dynamic body whose centre is outside it is stopped and put to sleep where it stands, so debris
// thrown far out of sight (parts off the edge of the road, ragdoll bones flung into the sky) costs
// the simulation nothing more while it waits for its pool. It keeps its collider: ray casts still
// hit it, and a moving body that runs into it still reports the contact. Put back inside by code
// (a transform write), it moves again from the next step. Unbounded until set, and after Reset.
class SimulationBounds {
public:
    // A min above max on any axis leaves the bounds as they were and returns false.
    static bool Set(const glm::vec3& min, const glm::vec3& max);
    static void Reset();
    static bool bounded() { return bounded_; }
    static const glm::vec3& min() { return min_; }
    static const glm::vec3& max() { return max_; }
    // Always true while unbounded; the faces count as inside.
    static bool Contains(const glm::vec3& point) {
        return !bounded_ || (point.x >= min_.x && point.y >= min_.y && point.z >= min_.z && point.x <= max_.x &&
                             point.y <= max_.y && point.z <= max_.z);
    }

private:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static inline bool bounded_ = false;
    static inline glm::vec3 min_{-Infinity};
    static inline glm::vec3 max_{Infinity};
};

}  // namespace engine
