/*
 * Stores each transform's placement relative to its parent and derives the world placement from it
 * on demand. Setters convert world values to local ones and mark the subtree dirty; a later read
 * goes through UpdateWorld, which brings the parent up to date first. So below a dirty transform
 * everything is dirty too, and cleanChildren_, the number of clean direct children, lets marking
 * stop early. Each change of worldDirty_ or of the parent link must keep that count right.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Applied to a vector, the roll about z acts first, then the pitch about x, then the yaw about y.
// EulerFromQuat relies on this order.
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of y * x * z: pitch from the rotated forward's height, then yaw and roll.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the value slightly past 1, where asin returns NaN. For a pitch of 30
    // degrees m[2][1] is -0.5, so sinX is 0.5.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a degree of straight up or down, yaw and roll turn about the same axis and
        // cannot be told apart. Roll is set to 0 and yaw takes the whole turn: pitch 90, yaw 50,
        // roll 20 comes back as yaw 30.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
        // Keeps the range at 0 up to but not including 360. -30 becomes 330, while a tiny negative
        // angle rounds to exactly 360 in the line above and becomes 0 here.
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view childName) const {
    // "A/B/C" walks down by names, as data paths do.
    const Transform* current = this;
    // For "A/B" the first round looks for "A" and leaves "B". An empty path returns this
    // transform. Among siblings of the same name the first is taken without going back, so a "B"
    // under a second "A" is not found.
    while (!childName.empty()) {
        const auto slash = childName.find('/');
        const std::string_view part = childName.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        childName = slash == std::string_view::npos ? std::string_view{} : childName.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

// A transform counts as a child of itself, which is what makes SetParent refuse an object as its
// own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Only a clean child was counted, so only a clean one is taken off. This needs parent_, which
    // is cleared afterwards.
    if (!worldDirty_) --parent_->cleanChildren_;
    parent_ = nullptr;
}

void Transform::AttachTo(Transform& newParent) {
    parent_ = &newParent;
    newParent.children_.push_back(this);
    if (!worldDirty_) ++newParent.cleanChildren_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // a cycle would lose the subtree
    // Read before the link changes; afterwards the same calls would answer relative to the new
    // parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = sceneObject().activeInHierarchy();
    DetachFromParent();
    if (newParent) AttachTo(*newParent);
    MarkChanged();
    if (worldPositionStays) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale and puts its sign back: world scale 2 under a
        // parent of -4 gives 2 / 4 * -1 = -0.5. The lower bound avoids dividing by zero, and on a
        // zero axis the sign makes the result 0.
        local_.scale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
        MarkChanged();
    }
    // Comes last, so that hooks run by the activity change see the final parent and placement.
    sceneObject().OnHierarchyActiveChanged(wasActive);
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(local_.rotation); }
void Transform::localEulerAngles(const glm::vec3& degrees) {
    local_.rotation = QuatFromEuler(degrees);
    MarkChanged();
}

// Expects a clean transform, because BecomeDirty lowers the parent's count without checking.
// Unlike MarkSubtreeChanged it neither stamps nor queues this transform itself.
void Transform::MarkCleanSubtreeChanged(std::uint64_t stamp) {
    BecomeDirty();
    MarkCleanChildrenChanged(stamp);
}

void Transform::MarkSubtreeChanged(std::uint64_t stamp) {
    // A dirty transform keeps the stamp of its first change and is not queued again until a read
    // has made it clean.
    if (worldDirty_) return;
    BecomeDirty();
    changeStamp_ = stamp;
    QueueAsMoved();
    MarkCleanChildrenChanged(stamp);
}

void Transform::BecomeDirty() {
    worldDirty_ = true;
    if (parent_) --parent_->cleanChildren_;
}

void Transform::MarkCleanChildrenChanged(std::uint64_t stamp) {
    // A dirty child's subtree is dirty already: once no clean child is left, the rest is skipped
    // unread. Parts that nothing reads (the meshes of a walking zombie, its idle effects) are so
    // passed over after their first move.
    for (Transform* child : children_) {
        // Each clean child lowers the count as it is marked: with 50 children of which only the
        // first is clean, the loop ends at the second.
        if (cleanChildren_ == 0) return;
        child->MarkSubtreeChanged(stamp);
    }
}

Transform::~Transform() {
    // A watcher never reads a transform that is gone.
    if (movedList_ && queuedAsMoved_) std::erase(*movedList_, this);
}

// The list is borrowed and must stay alive until Unwatch or the destructor. A transform that is
// already dirty is queued here, since MarkSubtreeChanged would return early and not report it.
void Transform::Watch(std::vector<Transform*>& movedList, Component* head) {
    movedList_ = &movedList;
    watchHead_ = head;
    if (worldDirty_) QueueAsMoved();
}

void Transform::Unwatch() {
    if (movedList_ && queuedAsMoved_) std::erase(*movedList_, this);
    movedList_ = nullptr;
    watchHead_ = nullptr;
    queuedAsMoved_ = false;
}

void Transform::UpdateWorld() const {
    // Scale applies first, then rotation, then translation: with position (1,0,0), scale 2 and no
    // rotation, the point (1,0,0) lands on (3,0,0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_.position) * glm::mat4_cast(local_.rotation) *
                            glm::scale(glm::mat4(1.0f), local_.scale);
    if (parent_) {
        const WorldPlacement& above = parent_->Cached();
        world_.localToWorld = above.localToWorld * local;
        // Normalized again so that rounding errors do not build up down a deep hierarchy.
        world_.rotation = glm::normalize(above.rotation * local_.rotation);
        world_.lossyScale = above.lossyScale * local_.scale;
    } else {
        world_.localToWorld = local;
        world_.rotation = local_.rotation;
        world_.lossyScale = local_.scale;
    }
    worldDirty_ = false;
    // Counterpart of the decrement in BecomeDirty. Running this on a transform that is already
    // clean would count it twice.
    if (parent_) ++parent_->cleanChildren_;
}

// Inverted anew on each call, so each InverseTransformPoint pays for a matrix inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::position(const glm::vec3& value) {
    local_.position = parent_ ? parent_->InverseTransformPoint(value) : value;
    MarkChanged();
}

void Transform::rotation(const glm::quat& value) {
    // Takes the parent's turn out of the wanted one: under a parent yawed by 90 degrees, a world
    // yaw of 120 is stored as 30.
    local_.rotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * value) : glm::normalize(value);
    MarkChanged();
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::eulerAngles(const glm::vec3& degrees) { rotation(QuatFromEuler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    // What position() then rotation() would do (neither reads what the other writes), with one
    // change instead of two.
    if (parent_) {
        local_.position = parent_->InverseTransformPoint(worldPosition);
        local_.rotation = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
    } else {
        local_.position = worldPosition;
        local_.rotation = glm::normalize(worldRotation);
    }
    MarkChanged();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // A target closer than about 1e-6 gives no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // The left-handed variant turns +Z towards the target, which matches forward().
    rotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Rotation only: unlike TransformPoint it ignores position and scale, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }

ENGINE_DESCRIBE(Transform, self, fields) { self.local_.Describe(fields); }

}  // namespace engine
