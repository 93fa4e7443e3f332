#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/log/Log.h"
#include "game/pool/PoolQueue.h"

namespace game::Pool {

template <class TType = void>
class Pool;

// The untyped base, so that a registry can keep pools of every element type in one map.
template <>
class Pool<void> {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool() = default;
};

// Plain in-memory objects, made by the pool, owned by it for its whole life and lent out.
template <class TType>
class Pool final : public Pool<void> {
    static_assert(std::default_initializable<TType>, "pooled objects are made without arguments");

public:
    using Initializer = std::function<void(TType&)>;

    Pool(int initialObjectCount, Initializer initializer)
        : lists_(initialObjectCount), _initializer(std::move(initializer)) {
        made_.reserve(static_cast<std::size_t>(std::max(initialObjectCount, 0)));
        for (int i = 0; i < initialObjectCount; ++i) lists_.AddNew(&Make());
    }

    std::type_index GetType() const { return typeid(TType); }

    // Reserves room for `objectCount` objects out; makes none.
    void SetObjectCount(int objectCount) {
        if (!lists_.SetActiveRoom(objectCount)) {
            engine::Log::Error("A pool's room cannot be set below the number of its objects out");
        }
    }

    // The longest-idle object; a new one when none is idle.
    TType& GetObject() {
        if (!lists_.HasIdle()) {
            // A pool that grows brings a new object into play: allowed, counted apart.
            const engine::AllocationCounter::Allow newObject(engine::AllocationCounter::Allowance::NewObject);
            lists_.AddNew(&Make());
        }
        return *lists_.HandOutFirstIdle();
    }

    // Lists `obj` as idle again. An object given back twice is listed twice, as it always was;
    // an object the pool did not make is refused, since the pool could not keep it alive.
    void ReturnObjectToPool(TType& obj) {
        if (!lists_.RemoveActive(&obj) && !Made(obj)) {
            engine::Log::Error("An object that this pool did not make cannot be given back to it");
            return;
        }
        lists_.AddIdle(&obj);
    }

    const std::vector<TType*>& ActiveObjects() const { return lists_.Active(); }
    const std::vector<TType*>& DeactiveObjects() const { return lists_.Idle(); }

private:
    TType& Make() {
        TType& made = *made_.emplace_back(std::make_unique<TType>());
        if (_initializer) _initializer(made);
        return made;
    }
    bool Made(const TType& obj) const {
        return std::any_of(made_.begin(), made_.end(), [&obj](const auto& owned) { return owned.get() == &obj; });
    }

    PoolQueue<TType*> lists_;
    Initializer _initializer;
    std::vector<std::unique_ptr<TType>> made_;
};

}  // namespace game::Pool
