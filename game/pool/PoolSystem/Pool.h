#pragma once

#include <typeindex>
#include <vector>

#include "game/pool/Pool.h"

namespace game::Remote::Plugins::PoolSystem {

template <class TType = void>
class Pool;

// The untyped base of this registry's plain pools.
template <>
class Pool<void> {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool() = default;
};

// This registry's own plain pool. It behaves exactly as the game's (it is one inside), but is a
// class of its own, so a pool of one registry can never be registered in the other.
template <class TType>
class Pool final : public Pool<void> {
public:
    using Initializer = typename game::Pool::Pool<TType>::Initializer;

    Pool(int initialObjectCount, Initializer initializer) : pool_(initialObjectCount, std::move(initializer)) {}

    std::type_index GetType() const { return pool_.GetType(); }
    void SetObjectCount(int objectCount) { pool_.SetObjectCount(objectCount); }
    TType& GetObject() { return pool_.GetObject(); }
    void ReturnObjectToPool(TType& obj) { pool_.ReturnObjectToPool(obj); }

    const std::vector<TType*>& ActiveObjects() const { return pool_.ActiveObjects(); }
    const std::vector<TType*>& DeactiveObjects() const { return pool_.DeactiveObjects(); }

private:
    game::Pool::Pool<TType> pool_;
};

}  // namespace game::Remote::Plugins::PoolSystem
