#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// Placement of a scene object and its place in the hierarchy. +y is up; forward is local +z.
//
// The world placement is cached: a change of a local value (or of the parent) marks the transform
// and its subtree dirty, and the next read of a world value recomputes only what is dirty, so
// reading a placement costs nothing more when nothing above it moved. Every change also takes a
// stamp from a process-wide counter, and a watched transform is put on its watcher's list of moved
// transforms, so that systems that mirror placements (the physics) look at only what changed since
// their last look.
class Transform final : public Component {
public:
    // The local placement, described with the names the files use; rotation reads and writes as
    // Euler degrees. Defaults are the identity. Code that writes these fields through their
    // description instead of the setters (loaders, the inspector) calls MarkChanged afterwards.
    struct Local {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};

        ENGINE_INLINE_FIELDS(self, fields) {
            fields("position", self.position)("rotation", self.rotation)("scale", self.scale);
        }
    };

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    ~Transform() override;

    // Keeps the world placement by default, as a designer dragging an object would expect.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    const glm::vec3& localPosition() const { return local_.position; }
    void localPosition(const glm::vec3& value) {
        local_.position = value;
        MarkChanged();
    }
    const glm::quat& localRotation() const { return local_.rotation; }
    void localRotation(const glm::quat& value) {
        local_.rotation = glm::normalize(value);
        MarkChanged();
    }
    const glm::vec3& localScale() const { return local_.scale; }
    void localScale(const glm::vec3& value) {
        local_.scale = value;
        MarkChanged();
    }
    glm::vec3 localEulerAngles() const;
    void localEulerAngles(const glm::vec3& degrees);

    // A root's world values are its local ones: read straight, without building its matrix.
    glm::vec3 position() const { return parent_ ? glm::vec3(Cached().localToWorld[3]) : local_.position; }
    void position(const glm::vec3& value);
    glm::quat rotation() const { return parent_ ? Cached().rotation : local_.rotation; }
    void rotation(const glm::quat& value);
    glm::vec3 eulerAngles() const;
    void eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const { return parent_ ? Cached().lossyScale : local_.scale; }
    void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta) { position(position() + delta); }

    const glm::mat4& localToWorldMatrix() const { return Cached().localToWorld; }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    // The local placement changed: the cached world placements of this subtree are recomputed when
    // next read, and the change is stamped. Inline: most moves are of transforms dirty already
    // (wheels, walkers nothing reads back), for which this is all there is to do.
    void MarkChanged() {
        const std::uint64_t stamp = ++changeCount_;
        changeStamp_ = stamp;
        QueueAsMoved();
        if (!worldDirty_) MarkCleanSubtreeChanged(stamp);  // else its subtree is dirty and queued already
    }
    // The stamp of the latest change that reached this transform (its own or an ancestor's), and
    // the latest stamp handed out anywhere. A transform whose stamp is not above the count a system
    // read at its last look, and that is not dirty, has not moved since.
    std::uint64_t changeStamp() const { return changeStamp_; }
    bool IsWorldDirty() const { return worldDirty_; }
    static std::uint64_t ChangeCount() { return changeCount_; }

    // A system that mirrors placements (the physics) watches the transforms it mirrors: every
    // change that reaches a watched transform (its own or an ancestor's) puts it once on the
    // watcher's list of moved transforms, so the watcher looks at what moved and nothing else.
    // `head` is the watcher's own record for this transform (the first of its colliders here).
    // The watcher takes a transform off the list (TakenFromMovedList) when it reads it.
    void Watch(std::vector<Transform*>& movedList, Component* head);
    void Unwatch();
    Component* watchHead() const { return watchHead_; }
    void SetWatchHead(Component* head) { watchHead_ = head; }
    void TakenFromMovedList() { queuedAsMoved_ = false; }

    ENGINE_FIELDS;
    // A write visit changed the local placement: the world placements follow.
    void OnFieldsWritten() override { MarkChanged(); }

private:
    friend class SceneObject;
    friend class Scene;

    struct WorldPlacement {
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
    };

    const WorldPlacement& Cached() const {
        if (worldDirty_) UpdateWorld();
        return world_;
    }
    void UpdateWorld() const;
    void MarkSubtreeChanged(std::uint64_t stamp);
    void MarkCleanSubtreeChanged(std::uint64_t stamp);
    void BecomeDirty();
    void MarkCleanChildrenChanged(std::uint64_t stamp);
    void AttachTo(Transform& newParent);
    void QueueAsMoved() {
        if (movedList_ && !queuedAsMoved_) {
            queuedAsMoved_ = true;
            movedList_->push_back(this);
        }
    }
    void DetachFromParent();

    static inline std::uint64_t changeCount_ = 0;

    // What a move reads and writes comes first, so that it shares the object's first cache lines
    // with its header: thousands of walkers and wheels are moved every physics step, and a move
    // then touches one or two lines of each transform. The cached world placement, read far less
    // often, last.
    Transform* parent_ = nullptr;           // maintained together with the parent's children_
    std::uint64_t changeStamp_ = 0;
    // The watcher's list and record; a watched transform that is dirty is always on the list.
    std::vector<Transform*>* movedList_ = nullptr;
    Component* watchHead_ = nullptr;
    // How many of the children are not dirty, so that a change stops where everything below is
    // dirty already without visiting it.
    mutable std::uint32_t cleanChildren_ = 0;
    mutable bool worldDirty_ = true;
    bool queuedAsMoved_ = false;
    Local local_;
    std::vector<Transform*> children_;      // owned by the scene, listed here in order
    // Valid while not dirty. A dirty transform's whole subtree is dirty too.
    mutable WorldPlacement world_;
};

// Euler angles in degrees, applied as the editor does: z, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace engine
