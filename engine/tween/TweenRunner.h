#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/time/WorldSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class Object;
class World;

// Runs the tweens of one world: advanced once per frame on game time, after the frame's routines
// and before OnLateUpdate. Records live in a pool that only grows, so once the pool is as large as
// the busiest moment needed, making, running and ending tweens allocates nothing but the
// callbacks' own captures.
//
// A tween whose target has been removed has ended at once (its handle reads inactive), without its
// completion callback; its record is released right after the frame's removals. Tweens keep
// running on inactive objects.
class TweenRunner final : public WorldSystem {
public:
    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner() override;

    // The world's runner, added on first use. Adding a system while the world is walking its
    // systems is not safe, so a world that may start its first tween from inside a system's
    // callback (a contact callback, say) should call this once while it is being set up.
    static TweenRunner& Of(World& world);

    void Advance(World& world, double deltaTime) override;
    void AfterRemoval(World& world) override;

    // Takes a filled-in record into the pool. Used by the factories in Tweens.
    Tween Add(TweenRecord&& setup);

    // Ends every tween whose target is `target`. For transform tweens the target may be given as
    // the Transform or as its SceneObject; value tweens answer only to the object they were made
    // with. Returns how many ended.
    int KillAll(const Object& target);
    int CompleteAll(const Object& target);
    bool IsTweening(const Object& target) const;

    std::size_t ActiveCount() const { return records_.size() - freeSlots_.size(); }
    // Running tweens are counted by their targets' handle slots in this many buckets, so that asking
    // after an object none of them names (most of a crowd, most of the time) reads one counter.
    static constexpr std::size_t KeyBuckets = 1024;
    // Grows the pool ahead of a busy scene.
    void Reserve(std::size_t count);
    static constexpr std::size_t PreparedTweens = 256;

private:
    friend class Tween;

    static std::uint32_t NextRunnerId();
    static std::vector<TweenRunner*>& LiveRunners();
    static TweenRunner* FindRunner(std::uint32_t id);

    TweenRecord* Find(const Tween& handle);
    const TweenRecord* Find(const Tween& handle) const;

    // One frame of one record; may end it and run its callback.
    void Step(std::uint32_t slot, double deltaTime);
    // Captures the start value and, for speed-based tweens, works out the duration.
    bool Start(TweenRecord& record, Object& target);
    // Brings the cycle count in line with the time; true once the last cycle has ended.
    static bool CountCycles(TweenRecord& record);
    static void Apply(const TweenRecord& record, Object& target, float cycleProgress);
    // Applies with exceptions caught; false (logged) when the write threw.
    bool TryApply(const TweenRecord& record, Object& target, float cycleProgress);
    void CompleteSlot(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Release(std::uint32_t slot);

    // Who each slot's tween answers to, beside the records: finding the tweens of one target (a
    // crowd's members each stop theirs as they leave play) reads these few bytes per slot, not
    // the records. A free slot's keys are empty handles, which name no object.
    struct TargetKeys {
        ObjectHandle target;
        ObjectHandle owner;
        bool Name(const ObjectHandle& handle) const { return target == handle || owner == handle; }
    };

    std::uint32_t id_;
    std::vector<TweenRecord> records_;
    std::vector<TargetKeys> keys_;  // one per record
    // How many keys of running tweens (targets and owners) fall in each bucket.
    std::array<std::uint32_t, KeyBuckets> keysInBucket_{};
    static std::size_t BucketOf(const ObjectHandle& handle) { return handle.slot % KeyBuckets; }
    void CountKeys(const TargetKeys& keys, int change);
    bool MayBeNamed(const ObjectHandle& handle) const { return keysInBucket_[BucketOf(handle)] != 0; }
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
