#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/GuardedCall.h"
#include "engine/log/Log.h"
#include "engine/time/World.h"

namespace engine {

namespace {

// Frame times do not add up exactly (60 x 1/60 s); a cycle this close to its end has ended.
constexpr double TimeTolerance = 1e-6;

glm::vec3 Xyz(const glm::vec4& value) { return glm::vec3(value); }

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(cosHalf));
}

// Height of the hops at eased progress p: one parabola per hop, peaking at `power` in its middle.
float HopHeight(float progress, float power, int hops) {
    if (progress <= 0.0f || progress >= 1.0f) return 0.0f;
    const float scaled = progress * static_cast<float>(hops);
    const float withinHop = scaled - std::floor(scaled);
    return power * 4.0f * withinHop * (1.0f - withinHop);
}

void RunCallback(const std::function<void()>& callback, const Object* context) {
    GuardedCall(context, [&callback] { callback(); });
}

}  // namespace

TweenRunner::TweenRunner() : id_(NextRunnerId()) {
    LiveRunners().push_back(this);
    // Room for the tweens of a level at its busiest (a crowd fading out), so that starting one in
    // play allocates nothing.
    Reserve(PreparedTweens);
}

TweenRunner::~TweenRunner() { std::erase(LiveRunners(), this); }

std::uint32_t TweenRunner::NextRunnerId() {
    // Never reused, so a handle that outlives its world can never reach a later one.
    static std::uint32_t next = 0;
    return ++next;
}

std::vector<TweenRunner*>& TweenRunner::LiveRunners() {
    static std::vector<TweenRunner*> runners;
    return runners;
}

TweenRunner* TweenRunner::FindRunner(std::uint32_t id) {
    if (id == 0) return nullptr;
    for (TweenRunner* runner : LiveRunners()) {
        if (runner->id_ == id) return runner;
    }
    return nullptr;
}

TweenRunner& TweenRunner::Of(World& world) {
    if (TweenRunner* runner = world.GetSystem<TweenRunner>()) return *runner;
    return world.AddSystem<TweenRunner>();
}

void TweenRunner::Reserve(std::size_t count) {
    records_.reserve(count);
    keys_.reserve(records_.capacity());
    // Releasing a slot must never allocate, so the free list can always hold every slot.
    freeSlots_.reserve(std::max(count, records_.capacity()));
}

Tween TweenRunner::Add(TweenRecord&& setup) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        keys_.emplace_back();
        if (freeSlots_.capacity() < records_.capacity()) freeSlots_.reserve(records_.capacity());
    }
    TweenRecord& record = records_[slot];
    const std::uint32_t generation = record.generation;
    record = std::move(setup);
    record.generation = generation;
    record.alive = true;
    record.started = false;
    record.completedCycles = 0;
    record.cycleTime = 0.0;
    record.serial = nextSerial_++;
    keys_[slot] = TargetKeys{record.target.Handle(), record.owner.Handle()};
    CountKeys(keys_[slot], 1);
    return Tween(id_, slot, generation);
}

TweenRecord* TweenRunner::Find(const Tween& handle) {
    if (handle.slot_ >= records_.size()) return nullptr;
    TweenRecord& record = records_[handle.slot_];
    if (!record.alive || record.generation != handle.generation_) return nullptr;
    // A tween whose target has been removed has ended, even before the runner releases it.
    return record.target.Get() ? &record : nullptr;
}

const TweenRecord* TweenRunner::Find(const Tween& handle) const {
    return const_cast<TweenRunner*>(this)->Find(handle);
}

void TweenRunner::Advance(World&, double deltaTime) {
    // Tweens made by callbacks during this pass start with the next frame, whatever slot they take.
    const std::uint64_t limit = nextSerial_;
    for (std::size_t slot = 0; slot < records_.size(); ++slot) {
        const TweenRecord& record = records_[slot];
        if (!record.alive || record.paused || record.serial >= limit) continue;
        Step(static_cast<std::uint32_t>(slot), deltaTime);
    }
}

void TweenRunner::AfterRemoval(World&) {
    // Tweens of objects removed this frame end now, without their callbacks, and free their captures.
    // A set target key means the slot is alive; only a tween made without a target has to be
    // looked up in its record.
    for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
        const ObjectHandle target = keys_[slot].target;
        const bool ended = target.generation != 0 ? HandleTable::Resolve(target) == nullptr : records_[slot].alive;
        if (ended) Release(static_cast<std::uint32_t>(slot));
    }
}

void TweenRunner::Step(std::uint32_t slot, double deltaTime) {
    TweenRecord& record = records_[slot];
    Object* target = record.target.Get();
    if (!target) {
        Release(slot);
        return;
    }
    double time = deltaTime;
    if (record.delayLeft > 0.0) {
        record.delayLeft -= time;
        if (record.delayLeft > TimeTolerance) return;
        time = std::max(0.0, -record.delayLeft);  // the part of the frame after the delay counts
        record.delayLeft = 0.0;
    }
    if (!record.started && !Start(record, *target)) {
        Release(slot);
        return;
    }
    record.cycleTime += time;
    if (CountCycles(record)) {
        if (TryApply(record, *target, 1.0f)) {
            Finish(slot);
        } else {
            Release(slot);
        }
        return;
    }
    const float progress = record.duration > 0.0f ? static_cast<float>(record.cycleTime / record.duration) : 1.0f;
    if (!TryApply(record, *target, progress)) Release(slot);
}

bool TweenRunner::Start(TweenRecord& record, Object& target) {
    try {
        switch (record.property) {
            case TweenProperty::Position:
            case TweenProperty::Jump: record.from = glm::vec4(static_cast<Transform&>(target).position(), 0.0f); break;
            case TweenProperty::LocalPosition:
                record.from = glm::vec4(static_cast<Transform&>(target).localPosition(), 0.0f);
                break;
            case TweenProperty::LocalScale:
                record.from = glm::vec4(static_cast<Transform&>(target).localScale(), 0.0f);
                break;
            case TweenProperty::Rotation: record.fromRotation = static_cast<Transform&>(target).rotation(); break;
            case TweenProperty::LocalRotation: record.fromRotation = static_cast<Transform&>(target).localRotation(); break;
            case TweenProperty::Value: record.from = record.getValue(target); break;
        }
    } catch (const std::exception& exception) {
        Log::Exception(exception, &target);
        return false;
    }
    record.started = true;
    if (!record.speedBased) return true;

    const float speed = record.duration;
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        Log::Error("A speed-based tween needs a speed above zero; the tween was skipped", &target);
        return false;
    }
    const bool rotates = record.property == TweenProperty::Rotation || record.property == TweenProperty::LocalRotation;
    const float distance = rotates ? AngleDegrees(record.fromRotation, record.toRotation)
                                   : glm::length(record.to - record.from);
    record.duration = distance / speed;
    return true;
}

bool TweenRunner::CountCycles(TweenRecord& record) {
    const bool endless = record.loops < 0;
    if (record.duration <= 0.0f) {
        // Instant: a finite tween is done at once; an endless one just holds its end.
        if (!endless) record.completedCycles = record.loops - 1;
        record.cycleTime = 0.0;
        return !endless;
    }
    if (record.cycleTime + TimeTolerance < record.duration) return false;
    const auto cycles = static_cast<std::int64_t>(std::floor((record.cycleTime + TimeTolerance) / record.duration));
    if (!endless && record.completedCycles + cycles >= record.loops) {
        record.completedCycles = record.loops - 1;  // the last cycle decides where it ends
        return true;
    }
    record.completedCycles += cycles;
    record.cycleTime = std::max(0.0, record.cycleTime - static_cast<double>(cycles) * record.duration);
    return false;
}

void TweenRunner::Apply(const TweenRecord& record, Object& target, float cycleProgress) {
    const bool backwards = record.loopType == LoopType::Yoyo && record.completedCycles % 2 == 1;
    const float t = std::clamp(cycleProgress, 0.0f, 1.0f);
    const float eased = ApplyEase(record.ease, backwards ? 1.0f - t : t);
    const glm::vec4 value = record.from + (record.to - record.from) * eased;
    switch (record.property) {
        case TweenProperty::Position: static_cast<Transform&>(target).position(Xyz(value)); break;
        case TweenProperty::LocalPosition: static_cast<Transform&>(target).localPosition(Xyz(value)); break;
        case TweenProperty::LocalScale: static_cast<Transform&>(target).localScale(Xyz(value)); break;
        case TweenProperty::Rotation:
            static_cast<Transform&>(target).rotation(glm::slerp(record.fromRotation, record.toRotation, eased));
            break;
        case TweenProperty::LocalRotation:
            static_cast<Transform&>(target).localRotation(glm::slerp(record.fromRotation, record.toRotation, eased));
            break;
        case TweenProperty::Jump: {
            const glm::vec3 hop(0.0f, HopHeight(eased, record.jumpPower, record.jumpCount), 0.0f);
            static_cast<Transform&>(target).position(Xyz(value) + hop);
            break;
        }
        case TweenProperty::Value: record.setValue(target, value); break;
    }
}

bool TweenRunner::TryApply(const TweenRecord& record, Object& target, float cycleProgress) {
    try {
        Apply(record, target, cycleProgress);
        return true;
    } catch (const std::exception& exception) {
        Log::Exception(exception, &target);
    } catch (...) {
        Log::Error("A tween's setter threw a non-standard exception; the tween was stopped", &target);
    }
    return false;
}

void TweenRunner::CompleteSlot(std::uint32_t slot) {
    TweenRecord& record = records_[slot];
    Object* target = record.target.Get();
    if (!target || (!record.started && !Start(record, *target))) {
        Release(slot);
        return;
    }
    if (record.loops >= 0) record.completedCycles = record.loops - 1;
    if (TryApply(record, *target, 1.0f)) {
        Finish(slot);
    } else {
        Release(slot);
    }
}

void TweenRunner::Finish(std::uint32_t slot) {
    // The record is free before the callback runs: the callback may start, kill or complete
    // tweens, this one's stale handle included, and the pool may grow under it.
    std::function<void()> callback = std::move(records_[slot].onComplete);
    const Object* context = records_[slot].target.Get();
    Release(slot);
    if (callback) RunCallback(callback, context);
}

void TweenRunner::Release(std::uint32_t slot) {
    TweenRecord& record = records_[slot];
    if (!record.alive) return;
    record.alive = false;
    ++record.generation;
    record.onComplete = nullptr;
    record.getValue = nullptr;
    record.setValue = nullptr;
    record.target.Reset();
    record.owner.Reset();
    CountKeys(keys_[slot], -1);
    keys_[slot] = TargetKeys{};
    freeSlots_.push_back(slot);
}

void TweenRunner::CountKeys(const TargetKeys& keys, int change) {
    for (const ObjectHandle& key : {keys.target, keys.owner}) {
        if (key.generation != 0) keysInBucket_[BucketOf(key)] += static_cast<std::uint32_t>(change);
    }
}

int TweenRunner::KillAll(const Object& target) {
    const ObjectHandle handle = target.Handle();
    if (!MayBeNamed(handle)) return 0;
    int killed = 0;
    for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
        if (!keys_[slot].Name(handle)) continue;
        Release(static_cast<std::uint32_t>(slot));
        ++killed;
    }
    return killed;
}

int TweenRunner::CompleteAll(const Object& target) {
    // Callbacks may start new tweens on the same target; those are left running.
    const std::uint64_t limit = nextSerial_;
    const ObjectHandle handle = target.Handle();
    if (!MayBeNamed(handle)) return 0;
    int completed = 0;
    for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
        if (!keys_[slot].Name(handle) || records_[slot].serial >= limit) continue;
        CompleteSlot(static_cast<std::uint32_t>(slot));
        ++completed;
    }
    return completed;
}

bool TweenRunner::IsTweening(const Object& target) const {
    const ObjectHandle handle = target.Handle();
    if (!MayBeNamed(handle)) return false;
    return std::any_of(keys_.begin(), keys_.end(), [&handle](const TargetKeys& keys) { return keys.Name(handle); });
}

}  // namespace engine
