#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"

namespace engine {

// How a position along a path is counted:
// - PathUnits: the path's own units, segment index plus the fraction of that segment (0 at the
//   first waypoint, 1 at the second...), 0..N-1 on an open path of N waypoints, 0..N looped;
// - Normalized: 0 at the start, 1 at the end, in proportion to the distance along the path;
// - Distance: world units along the path from its start.
ENGINE_ENUM(PathUnits, PathUnits, Normalized, Distance)

// A smooth curve through waypoints: a centripetal Catmull-Rom spline, which passes through every
// waypoint and neither loops nor overshoots between close ones. The waypoints are local points of
// this object's transform; every answer is in world space. An open path runs from the first
// waypoint to the last; a looped one closes back to the first.
//
// Distances come from a table of `resolution` samples per segment, built on first use and rebuilt
// whenever the waypoints, the loop flag, the resolution or the object's placement change, so
// designers may edit the fields freely. Distance conversions are a binary search in that table.
class Path final : public Component {
public:
    std::vector<glm::vec3> waypoints;
    bool looped = false;
    int resolution = 20;  // samples per segment for distances

    ENGINE_FIELDS;

    int SegmentCount() const;
    float Length() const;
    // The range of positions in the given units: 0 to the segment count, the length or 1.
    float MaxPosition(PathUnits units) const;

    // A position in range: clamped to the ends of an open path, wrapped around a looped one.
    float StandardizePosition(float position, PathUnits units) const;
    // Converts a position between units; the result is standardized.
    float ConvertUnits(float position, PathUnits from, PathUnits to) const;
    float ToNativeUnits(float position, PathUnits from) const { return ConvertUnits(position, from, PathUnits::PathUnits); }
    float FromNativeUnits(float nativePosition, PathUnits to) const {
        return ConvertUnits(nativePosition, PathUnits::PathUnits, to);
    }

    // The position, in the path's own units, of the point of the path closest to `worldPoint`.
    // The search covers `searchRadius` segments on each side of `startSegment` (a negative radius
    // searches the whole path), sampling each segment `samplesPerSegment` times before refining the
    // best sample.
    float FindClosestPoint(const glm::vec3& worldPoint, int startSegment = 0, int searchRadius = -1,
                           int samplesPerSegment = 4) const;

    glm::vec3 EvaluatePosition(float position, PathUnits units = PathUnits::PathUnits) const;
    // The curve's direction (world), as the derivative per native unit: not normalised.
    glm::vec3 EvaluateTangent(float position, PathUnits units = PathUnits::PathUnits) const;
    // Forward (+z) along the tangent, up towards world +y.
    glm::quat EvaluateOrientation(float position, PathUnits units = PathUnits::PathUnits) const;

    // EvaluatePosition and EvaluateOrientation at one position, for what follows a path each step:
    // the same answers, for one conversion of the position instead of two.
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };
    Placement EvaluatePlacement(float position, PathUnits units = PathUnits::PathUnits) const;

    // Where a follower last was in the distance table: its next look-up starts there, as it moves
    // a little at a time. Only a hint: any cursor gives the same answers.
    struct Cursor {
        std::uint32_t sample = 0;
    };
    // StandardizePosition and then EvaluatePlacement at the result, for what advances along the path
    // each step: `position` is standardized in place and the placement there returned, exactly as the
    // two calls give them.
    Placement Advance(float& position, PathUnits units, Cursor& cursor) const;

    // Forces a rebuild at the next query (changes are also noticed on their own).
    void InvalidateCache() { cacheValid_ = false; }

private:
    // One segment as a cubic in world space: p(u) = ((a u + b) u + c) u + d, u in 0..1.
    struct Segment {
        glm::vec3 a{0.0f};
        glm::vec3 b{0.0f};
        glm::vec3 c{0.0f};
        glm::vec3 d{0.0f};
    };

    void EnsureCache() const;
    void RefreshCache(const Transform& placed) const;
    bool CacheIsCurrent(const glm::mat4& placement) const;
    void Rebuild(const glm::mat4& placement) const;
    int SamplesPerSegment() const;

    float Standardize(float position, PathUnits units) const;
    float NativeFromDistance(float distance, Cursor* cursor = nullptr) const;
    float NativeFromStandardDistance(float clamped, Cursor* cursor) const;
    std::size_t SampleAtOrBelow(float distance, Cursor* cursor) const;
    float DistanceFromNative(float native) const;
    float ToNative(float position, PathUnits units, Cursor* cursor = nullptr) const;
    glm::vec3 PointAt(float native) const;
    glm::vec3 TangentAt(float native) const;
    Placement PlacementAt(float native) const;
    bool WaypointsAreCached() const;
    glm::quat OrientationAlong(const glm::vec3& tangent) const;
    float ClosestDistanceSquared(const glm::vec3& point, float native) const;
    const Segment& SegmentAt(float native, float& withinSegment) const;

    // Derived from the fields; rebuilt when they or the placement change.
    mutable bool cacheValid_ = false;
    mutable OnceReporter noWaypoints_;
    mutable std::vector<glm::vec3> cachedWaypoints_;
    mutable bool cachedLooped_ = false;
    mutable int cachedResolution_ = 0;
    mutable glm::mat4 cachedPlacement_{1.0f};
    // The transform's change stamp when the placement was cached: while the transform is clean and
    // its stamp the same, the placement has not changed and is not compared.
    mutable std::uint64_t cachedPlacementStamp_ = 0;
    mutable std::vector<Segment> segments_;
    mutable std::vector<float> distances_;  // distance at every sample, resolution per segment
    // False when a distance is not a number: the table is then not in order and a cursor's
    // neighbourhood says nothing about where a search would land.
    mutable bool distancesOrdered_ = true;
    mutable glm::vec3 lonePoint_{0.0f};    // where a path with no segment is
    // The last direction turned into an orientation, and the answer: everything that follows a
    // straight stretch asks for the same one every step, and the same bits give the same answer.
    mutable bool turnedOnce_ = false;
    mutable glm::vec3 lastForward_{0.0f};
    mutable glm::quat lastOrientation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
