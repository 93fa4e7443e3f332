#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/path/Path.h"

namespace engine {

class SceneObject;

// Builds a lane's road along a path as a row of box segments, each a child object with a box
// MeshRenderer and a solid BoxCollider, so that the road is drawn and ray casts find it. The
// path's length is cut into equal segments of about segmentLength; each box spans its stretch of
// the path from chord end to chord end, faces along it, and has its top surface on the path.
//
// Fields: path; segmentLength, segmentWidth, segmentHeight (world units); segmentLayer, the layer
// each built segment is put on; segmentColor; segments, the built objects (kept in copies, so a
// copied road keeps its own segments instead of building a second row).
//
// The road is built before the first frame if it has no segments, and again on each Regenerate();
// every build raises OnRegenerated once, after the segments are in place.
class RoadExtruder final : public Behaviour {
public:
    Ref<Path> path;
    float segmentLength = 2.0f;
    float segmentWidth = 3.0f;
    float segmentHeight = 0.2f;
    int segmentLayer = 0;
    Color segmentColor{0.35f, 0.35f, 0.38f, 1.0f};

    Event<> OnRegenerated;

    // A segment length too short for its path would have the road build segments until memory runs
    // out; a road has at most this many.
    static constexpr double MaxSegments = 1000;
    // Why the road cannot be built of segments this short along a path this long (about
    // length / segmentLength segments); none when it can. `validate` reports the same words.
    static std::optional<std::string> RefuseSegmentCount(float pathLength, float segmentLength);

    ENGINE_FIELDS;
    void OnStart() override;

    // Rebuilds the segments along the path as it now is. Existing segment objects are reused,
    // extra ones destroyed and missing ones made. Bad settings are logged and change nothing.
    void Regenerate();

    const std::vector<Ref<SceneObject>>& Segments() const { return segments_; }

    // Where a segment stands in the world: the middle of its box, its facing and its size.
    struct SegmentPlacement {
        glm::vec3 position{0.0f};
        glm::quat rotation{glm::vec3(0.0f)};
        glm::vec3 size{1.0f};
    };
    // How many segments a build along the path as it now is makes; 0 when the settings refuse a
    // build (nothing is logged: Regenerate says why).
    int PlannedSegmentCount() const;
    // Segment `index` of a road of `count` segments along the path as it now is, as Regenerate
    // places it. A road not built yet (before its first frame) can be drawn from these.
    SegmentPlacement PlanSegment(int index, int count) const;

private:
    const char* SettingsProblem(const Path* onPath) const;
    bool CheckSettings(const Path*& onPath) const;
    void MatchSegmentCount(int count);
    SceneObject& MakeSegment();
    void PlaceSegment(SceneObject& segment, const SegmentPlacement& placement) const;

    std::vector<Ref<SceneObject>> segments_;
};

}  // namespace engine
