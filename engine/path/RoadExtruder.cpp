/*
 * Turns a path into a row of scaled unit boxes. A build checks the settings first, so a refusal
 * leaves the existing road untouched, then matches the number of child objects to the planned
 * count, and last computes and applies each placement. Planning is const and separate from
 * placing, so the same numbers can be had without building anything. The segment list is itself a
 * described field, which is why start-up builds only when no live segment is left in it.
 */
#include "engine/path/RoadExtruder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

ENGINE_REGISTER_TYPE(RoadExtruder);

namespace {
constexpr float ShortestRoad = 1e-4f;
constexpr int LayerCount = 32;
}  // namespace

ENGINE_DESCRIBE(RoadExtruder, self, fields) {
    fields("path", self.path)("segmentLength", self.segmentLength)("segmentWidth", self.segmentWidth)(
        "segmentHeight", self.segmentHeight);
    fields("segmentLayer", self.segmentLayer)("segmentColor", self.segmentColor)("segments", self.segments_);
}

void RoadExtruder::OnStart() {
    // Dead references go first, so a list holding only destroyed segments counts as empty; a
    // single survivor is enough to skip the build.
    std::erase_if(segments_, [](const Ref<SceneObject>& segment) { return !segment || segment->IsDestroyed(); });
    if (segments_.empty()) Regenerate();
}

std::optional<std::string> RoadExtruder::RefuseSegmentCount(float pathLength, float segmentLength) {
    if (!(segmentLength > 0.0f)) return std::nullopt;  // refused as a length, not as a count
    // Compared as a double before any cast to int, since a huge quotient would not fit one. A path
    // 3000 long at length 2 gives 1500 and is refused; 2000.8 at 2 gives 1000.4, which rounds to
    // 1000 and passes.
    const double count = std::round(static_cast<double>(pathLength) / static_cast<double>(segmentLength));
    if (count <= MaxSegments) return std::nullopt;
    char text[160];
    std::snprintf(text, sizeof text, "is %g: along a path %g long that makes %.0f segments, more than the %.0f a road may have; the road is not built",
                  static_cast<double>(segmentLength), static_cast<double>(pathLength), count, MaxSegments);
    return std::string(text);
}

const char* RoadExtruder::SettingsProblem(const Path* onPath) const {
    if (!onPath) return "RoadExtruder has no path; the road was not built";
    // The negated comparisons also refuse NaN, which a plain `<= 0` test would let through.
    if (!(segmentLength > 0.0f) || !(segmentWidth > 0.0f) || !(segmentHeight > 0.0f)) {
        return "RoadExtruder needs a segment length, width and height above zero; the road was not built";
    }
    if (segmentLayer < 0 || segmentLayer >= LayerCount) return "RoadExtruder's segment layer must be between 0 and 31; the road was not built";
    if (onPath->Length() < ShortestRoad) return "RoadExtruder's path has no length; the road was not built";
    return nullptr;
}

bool RoadExtruder::CheckSettings(const Path*& onPath) const {
    onPath = path.Get();
    if (const char* problem = SettingsProblem(onPath)) {
        Log::Error(problem, this);
        return false;
    }
    if (const std::optional<std::string> refusal = RefuseSegmentCount(onPath->Length(), segmentLength)) {
        Log::Error("RoadExtruder.segmentLength: " + *refusal, this);
        return false;
    }
    return true;
}

int RoadExtruder::PlannedSegmentCount() const {
    const Path* onPath = path.Get();
    // The order matters: SettingsProblem answers for a null path, and the short circuit then keeps
    // Length() from being called on it.
    if (SettingsProblem(onPath) || RefuseSegmentCount(onPath->Length(), segmentLength)) return 0;
    // A path 0.5 long at length 2 gives 0.25, which rounds to 0, yet still gets one box.
    return std::max(1, static_cast<int>(std::lround(onPath->Length() / segmentLength)));
}

void RoadExtruder::Regenerate() {
    const Path* onPath = nullptr;
    if (!CheckSettings(onPath)) return;

    const int count = PlannedSegmentCount();
    MatchSegmentCount(count);
    for (int i = 0; i < count; ++i) PlaceSegment(*segments_[static_cast<std::size_t>(i)], PlanSegment(i, count));
    OnRegenerated.Raise();
}

void RoadExtruder::MatchSegmentCount(int count) {
    // Segments removed or destroyed since the last build are replaced.
    std::erase_if(segments_, [](const Ref<SceneObject>& segment) { return !segment || segment->IsDestroyed(); });
    // Trimmed from the back, so the segments that stay keep their index and with it their stretch
    // of the path.
    while (static_cast<int>(segments_.size()) > count) {
        sceneObject().scene().Destroy(*segments_.back());
        segments_.pop_back();
    }
    while (static_cast<int>(segments_.size()) < count) segments_.emplace_back(MakeSegment());
}

SceneObject& RoadExtruder::MakeSegment() {
    SceneObject& segment =
        sceneObject().scene().CreateObject("Segment_" + std::to_string(segments_.size()), &transform());
    segment.AddComponent<MeshRenderer>();
    segment.AddComponent<BoxCollider>();
    return segment;
}

RoadExtruder::SegmentPlacement RoadExtruder::PlanSegment(int index, int count) const {
    const Path* onPath = path.Get();
    if (!onPath || count <= 0) return {};
    // The length is shared evenly, leaving no short piece at the end: 9 long at segmentLength 2
    // makes 5 segments (4.5 rounds up) of 1.8 each. One segment's end distance is computed just as
    // the next one's start, so neighbours meet.
    const float span = onPath->Length() / static_cast<float>(count);
    const float startDistance = span * static_cast<float>(index);
    const float endDistance = span * static_cast<float>(index + 1);
    const glm::vec3 start = onPath->EvaluatePosition(startDistance, PathUnits::Distance);
    const glm::vec3 end = onPath->EvaluatePosition(endDistance, PathUnits::Distance);
    const glm::vec3 chord = end - start;
    const float chordLength = glm::length(chord);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // A box faces along its chord; a chord with no horizon (straight up, or none) takes the
    // path's own orientation.
    const glm::quat rotation =
        chordLength > ShortestRoad && glm::length(glm::cross(chord / chordLength, up)) > 1e-4f
            ? glm::quatLookAtLH(chord / chordLength, up)
            : onPath->EvaluateOrientation(0.5f * (startDistance + endDistance), PathUnits::Distance);
    // The centre is lowered along the box's own up, not the world's, so the top stays on the chord
    // on slopes too; a height of 0.2 lowers it by 0.1.
    return {0.5f * (start + end) - rotation * up * (0.5f * segmentHeight), rotation,
            glm::vec3(segmentWidth, segmentHeight, std::max(chordLength, ShortestRoad))};
}

void RoadExtruder::PlaceSegment(SceneObject& segment, const SegmentPlacement& planned) const {
    Transform& placement = segment.transform();
    placement.SetPositionAndRotation(planned.position, planned.rotation);
    const glm::vec3 parentScale = transform().lossyScale();
    // Divides out the scale inherited from this object: under a parent scaled by 2, a width of 3
    // becomes a local 1.5. The floor prevents division by zero on a flattened axis.
    placement.localScale(planned.size / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)));
    segment.layer(segmentLayer);

    // A reused segment may have lost its components since it was made, so each is looked up and
    // added again if absent.
    MeshRenderer* renderer = segment.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &segment.AddComponent<MeshRenderer>();
    renderer->mesh(PrimitiveMesh::Box);
    renderer->color(segmentColor);
    BoxCollider* collider = segment.GetComponent<BoxCollider>();
    if (!collider) collider = &segment.AddComponent<BoxCollider>();
    // The unit box, sized by the segment's scale like the drawn box.
    collider->center(glm::vec3(0.0f));
    collider->size(glm::vec3(1.0f));
    collider->isTrigger(false);
}

}  // namespace engine
