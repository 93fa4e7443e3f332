#include "engine/path/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace engine {

ENGINE_REGISTER_TYPE(Path);

namespace {

constexpr float TinyLength = 1e-6f;
// Halvings of the search step when refining a closest point: well below a millimetre on any
// segment a level uses.
constexpr int RefineSteps = 24;

float Wrap(float value, float range) {
    if (range <= 0.0f) return 0.0f;
    float wrapped = value - std::floor(value / range) * range;
    if (wrapped >= range) wrapped = 0.0f;  // rounding at the top of the range
    return wrapped;
}

// Knot spacing of the centripetal parametrisation: the square root of the chord length.
float KnotSpacing(const glm::vec3& from, const glm::vec3& to) { return std::sqrt(glm::length(to - from)); }

}  // namespace

ENGINE_DESCRIBE(Path, self, fields) {
    fields("waypoints", self.waypoints)("looped", self.looped)("resolution", self.resolution);
}

int Path::SamplesPerSegment() const { return std::max(1, resolution); }

// The usual ask, nothing edited, is one block comparison: the same bits are equal waypoints unless a
// coordinate is not a number, and then the comparison of values decides as it always did.
inline bool Path::WaypointsAreCached() const {
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    const auto bytes = [](const std::vector<glm::vec3>& points) {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(points.data() + points.size()) -
                                        reinterpret_cast<const char*>(points.data()));
    };
    const std::size_t size = bytes(waypoints);
    if (size != bytes(cachedWaypoints_)) return false;
    if (size == 0 || std::memcmp(cachedWaypoints_.data(), waypoints.data(), size) == 0) return true;
    return cachedWaypoints_ == waypoints;
}

bool Path::CacheIsCurrent(const glm::mat4& placement) const {
    return cacheValid_ && cachedLooped_ == looped && cachedResolution_ == resolution && cachedPlacement_ == placement &&
           cachedWaypoints_ == waypoints;
}

// Asked on every query: the usual answer, nothing changed, is a few comparisons kept in the caller;
// the rest is out of line.
inline void Path::EnsureCache() const {
    const Transform& placed = transform();
    if (cacheValid_ && cachedLooped_ == looped && cachedResolution_ == resolution && !placed.IsWorldDirty() &&
        placed.changeStamp() == cachedPlacementStamp_ && WaypointsAreCached()) {
        return;
    }
    RefreshCache(placed);
}

[[gnu::noinline]] void Path::RefreshCache(const Transform& placed) const {
    const glm::mat4& placement = placed.localToWorldMatrix();
    cachedPlacementStamp_ = placed.changeStamp();
    if (!CacheIsCurrent(placement)) Rebuild(placement);
}

void Path::Rebuild(const glm::mat4& placement) const {
    cacheValid_ = true;
    cachedWaypoints_ = waypoints;
    cachedLooped_ = looped;
    cachedResolution_ = resolution;
    cachedPlacement_ = placement;
    segments_.clear();
    distances_.clear();

    std::vector<glm::vec3> points;
    points.reserve(waypoints.size());
    for (const glm::vec3& local : waypoints) points.emplace_back(placement * glm::vec4(local, 1.0f));

    if (points.empty()) {
        lonePoint_ = glm::vec3(placement[3]);
        noWaypoints_.Report(
            this, [] { return std::string("Path has no waypoints; it is treated as a single point at its object"); });
    } else {
        lonePoint_ = points.front();
    }

    const int count = static_cast<int>(points.size());
    const bool closed = looped && count >= 2;
    const int segmentCount = count < 2 ? 0 : (closed ? count : count - 1);
    // The point before the first and after the last: the neighbours round the loop, or the end
    // waypoints mirrored, which keeps an open path straight as it leaves its ends.
    const auto pointAt = [&](int index) -> glm::vec3 {
        if (closed) return points[static_cast<std::size_t>((index % count + count) % count)];
        if (index < 0) return 2.0f * points[0] - points[1];
        if (index >= count) return 2.0f * points[static_cast<std::size_t>(count - 1)] - points[static_cast<std::size_t>(count - 2)];
        return points[static_cast<std::size_t>(index)];
    };

    segments_.reserve(static_cast<std::size_t>(segmentCount));
    for (int i = 0; i < segmentCount; ++i) {
        const glm::vec3 p0 = pointAt(i - 1);
        const glm::vec3 p1 = pointAt(i);
        const glm::vec3 p2 = pointAt(i + 1);
        const glm::vec3 p3 = pointAt(i + 2);
        Segment segment;
        segment.d = p1;
        if (glm::length(p2 - p1) < TinyLength) {
            segments_.push_back(segment);  // a repeated waypoint: the curve rests there
            continue;
        }
        float t01 = KnotSpacing(p0, p1);
        float t12 = KnotSpacing(p1, p2);
        float t23 = KnotSpacing(p2, p3);
        // A repeated neighbour would divide by zero; borrow this segment's spacing instead.
        if (t01 < TinyLength) t01 = t12;
        if (t23 < TinyLength) t23 = t12;
        const glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        const glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        segment.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        segment.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        segment.c = m1;
        segments_.push_back(segment);
    }

    const int samples = SamplesPerSegment();
    distances_.reserve(static_cast<std::size_t>(segmentCount * samples + 1));
    distances_.push_back(0.0f);
    glm::vec3 previous = lonePoint_;
    for (int k = 1; k <= segmentCount * samples; ++k) {
        const glm::vec3 point = PointAt(static_cast<float>(k) / static_cast<float>(samples));
        distances_.push_back(distances_.back() + glm::length(point - previous));
        previous = point;
    }
    // Lengths are never negative, so the running sums only fall out of order through a NaN, which
    // then reaches the last one.
    distancesOrdered_ = !std::isnan(distances_.back());
}

int Path::SegmentCount() const {
    EnsureCache();
    return static_cast<int>(segments_.size());
}

float Path::Length() const {
    EnsureCache();
    return distances_.back();
}

float Path::MaxPosition(PathUnits units) const {
    EnsureCache();
    switch (units) {
        case PathUnits::PathUnits: return static_cast<float>(segments_.size());
        case PathUnits::Normalized: return 1.0f;
        case PathUnits::Distance: return distances_.back();
    }
    return 0.0f;
}

float Path::Standardize(float position, PathUnits units) const {
    float range = 0.0f;
    switch (units) {
        case PathUnits::PathUnits: range = static_cast<float>(segments_.size()); break;
        case PathUnits::Normalized: range = segments_.empty() ? 0.0f : 1.0f; break;
        case PathUnits::Distance: range = distances_.back(); break;
    }
    if (!std::isfinite(position)) return 0.0f;
    if (looped && !segments_.empty()) return Wrap(position, range);
    return std::clamp(position, 0.0f, range);
}

float Path::StandardizePosition(float position, PathUnits units) const {
    EnsureCache();
    return Standardize(position, units);
}

float Path::DistanceFromNative(float native) const {
    const int samples = SamplesPerSegment();
    const float scaled = Standardize(native, PathUnits::PathUnits) * static_cast<float>(samples);
    const auto last = static_cast<float>(distances_.size() - 1);
    if (scaled >= last) return distances_.back();
    const auto index = static_cast<std::size_t>(scaled);
    const float fraction = scaled - static_cast<float>(index);
    return distances_[index] + (distances_[index + 1] - distances_[index]) * fraction;
}

// The last sample not beyond the distance (the first if none is). A follower's distance is mostly
// within the sample its cursor is on or the next or previous one; in an ordered table the sample
// whose span holds the distance is the only answer, so checking those first finds what the search does.
std::size_t Path::SampleAtOrBelow(float distance, Cursor* cursor) const {
    const std::size_t lastSpan = distances_.size() - 2;
    if (cursor && distancesOrdered_) {
        const std::size_t on = cursor->sample;
        if (on <= lastSpan && distances_[on] <= distance && distance < distances_[on + 1]) return on;
        for (const std::size_t candidate : {on + 1, on - 1}) {
            if (candidate <= lastSpan && distances_[candidate] <= distance && distance < distances_[candidate + 1]) {
                cursor->sample = static_cast<std::uint32_t>(candidate);
                return candidate;
            }
        }
    }
    const auto after = std::upper_bound(distances_.begin(), distances_.end(), distance);
    const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (after - distances_.begin()) - 1));
    if (cursor) cursor->sample = static_cast<std::uint32_t>(index);
    return index;
}

float Path::NativeFromDistance(float distance, Cursor* cursor) const {
    return NativeFromStandardDistance(Standardize(distance, PathUnits::Distance), cursor);
}

float Path::NativeFromStandardDistance(float clamped, Cursor* cursor) const {
    if (distances_.size() < 2) return 0.0f;
    const std::size_t index = SampleAtOrBelow(clamped, cursor);
    if (index + 1 >= distances_.size()) return static_cast<float>(segments_.size());
    const float span = distances_[index + 1] - distances_[index];
    const float fraction = span > 0.0f ? (clamped - distances_[index]) / span : 0.0f;
    return (static_cast<float>(index) + fraction) / static_cast<float>(SamplesPerSegment());
}

float Path::ToNative(float position, PathUnits units, Cursor* cursor) const {
    switch (units) {
        case PathUnits::PathUnits: return Standardize(position, units);
        case PathUnits::Normalized: return NativeFromDistance(Standardize(position, units) * distances_.back(), cursor);
        case PathUnits::Distance: return NativeFromDistance(position, cursor);
    }
    return 0.0f;
}

float Path::ConvertUnits(float position, PathUnits from, PathUnits to) const {
    EnsureCache();
    if (from == to) return Standardize(position, to);
    if (to == PathUnits::PathUnits) return ToNative(position, from);
    // Normalised and distance are proportional; native goes through the table.
    const float distance = from == PathUnits::PathUnits ? DistanceFromNative(position)
                           : from == PathUnits::Normalized ? Standardize(position, from) * distances_.back()
                                                           : Standardize(position, from);
    if (to == PathUnits::Distance) return Standardize(distance, to);
    const float length = distances_.back();
    return length > 0.0f ? Standardize(distance / length, to) : 0.0f;
}

const Path::Segment& Path::SegmentAt(float native, float& withinSegment) const {
    const int last = static_cast<int>(segments_.size()) - 1;
    // Truncation, not floor: the two differ only below zero, which the clamp takes to the first segment
    // either way.
    const int index = std::clamp(static_cast<int>(native), 0, last);
    withinSegment = std::clamp(native - static_cast<float>(index), 0.0f, 1.0f);
    return segments_[static_cast<std::size_t>(index)];
}

glm::vec3 Path::PointAt(float native) const {
    if (segments_.empty()) return lonePoint_;
    float u = 0.0f;
    const Segment& s = SegmentAt(native, u);
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::vec3 Path::TangentAt(float native) const {
    if (segments_.empty()) return glm::vec3(0.0f);
    float u = 0.0f;
    const Segment& s = SegmentAt(native, u);
    return (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
}

float Path::ClosestDistanceSquared(const glm::vec3& point, float native) const {
    const glm::vec3 offset = PointAt(Standardize(native, PathUnits::PathUnits)) - point;
    return glm::dot(offset, offset);
}

float Path::FindClosestPoint(const glm::vec3& worldPoint, int startSegment, int searchRadius,
                             int samplesPerSegment) const {
    EnsureCache();
    const int segmentCount = static_cast<int>(segments_.size());
    if (segmentCount == 0) return 0.0f;
    const int samples = std::max(1, samplesPerSegment);
    const bool wholePath = searchRadius < 0 || 2 * searchRadius + 1 >= segmentCount;
    float begin = 0.0f;
    float end = static_cast<float>(segmentCount);
    if (!wholePath) {
        begin = static_cast<float>(startSegment - searchRadius);
        end = static_cast<float>(startSegment + searchRadius + 1);
        if (!looped) {
            begin = std::max(begin, 0.0f);
            end = std::min(end, static_cast<float>(segmentCount));
        }
    }
    const bool boundless = looped && wholePath;  // the search may run past either end and wrap

    const float step = 1.0f / static_cast<float>(samples);
    const int sampleCount = static_cast<int>(std::lround((end - begin) * static_cast<float>(samples)));
    float best = begin;
    float bestDistance = ClosestDistanceSquared(worldPoint, begin);
    for (int k = 1; k <= sampleCount; ++k) {
        const float candidate = begin + static_cast<float>(k) * step;
        const float distance = ClosestDistanceSquared(worldPoint, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // The closest point lies within a sample step of the best sample: halve the step and move
    // towards whichever neighbour is closer.
    float probe = step;
    for (int i = 0; i < RefineSteps; ++i) {
        probe *= 0.5f;
        for (const float candidate : {best - probe, best + probe}) {
            if (!boundless && (candidate < begin || candidate > end)) continue;
            const float distance = ClosestDistanceSquared(worldPoint, candidate);
            if (distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return Standardize(best, PathUnits::PathUnits);
}

glm::vec3 Path::EvaluatePosition(float position, PathUnits units) const {
    EnsureCache();
    return PointAt(ToNative(position, units));
}

glm::vec3 Path::EvaluateTangent(float position, PathUnits units) const {
    EnsureCache();
    return TangentAt(ToNative(position, units));
}

glm::quat Path::EvaluateOrientation(float position, PathUnits units) const {
    return OrientationAlong(EvaluateTangent(position, units));
}

Path::Placement Path::EvaluatePlacement(float position, PathUnits units) const {
    EnsureCache();
    return PlacementAt(ToNative(position, units));
}

Path::Placement Path::Advance(float& position, PathUnits units, Cursor& cursor) const {
    EnsureCache();
    position = Standardize(position, units);
    // Clamping a clamped distance again changes nothing, so an open path skips it; wrapping again
    // may differ at the very top of the range, so a looped path goes the usual way.
    if (units == PathUnits::Distance && !looped) return PlacementAt(NativeFromStandardDistance(position, &cursor));
    return PlacementAt(ToNative(position, units, &cursor));
}

// PointAt and OrientationAlong(TangentAt) with one segment look-up.
Path::Placement Path::PlacementAt(float native) const {
    if (segments_.empty()) return {lonePoint_, OrientationAlong(glm::vec3(0.0f))};
    float u = 0.0f;
    const Segment& s = SegmentAt(native, u);
    const glm::vec3 point = ((s.a * u + s.b) * u + s.c) * u + s.d;
    const glm::vec3 tangent = (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
    return {point, OrientationAlong(tangent)};
}

glm::quat Path::OrientationAlong(const glm::vec3& tangent) const {
    const float length = glm::length(tangent);
    if (length < TinyLength) return transform().rotation();
    const glm::vec3 forward = tangent / length;
    // Compared bit for bit: a zero's sign may show in the answer.
    if (turnedOnce_ && std::memcmp(&forward, &lastForward_, sizeof forward) == 0) return lastOrientation_;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // A path that climbs straight up has no horizon; fall back to facing +z with the climb.
    if (glm::length(glm::cross(forward, up)) < 1e-4f) up = glm::vec3(0.0f, 0.0f, forward.y > 0.0f ? -1.0f : 1.0f);
    turnedOnce_ = true;
    lastForward_ = forward;
    lastOrientation_ = glm::quatLookAtLH(forward, up);
    return lastOrientation_;
}

}  // namespace engine
