#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

namespace game::Pool {

// The plain-object pools of a registry, by element type and by integer key. PoolT<void> is the
// untyped base of PoolT<T>. A pool, once registered, stays for the registry's life; asking again
// answers the pool already there and ignores the new count and initializer.
template <template <class> class PoolT>
class PlainPoolRegistry {
public:
    using Base = PoolT<void>;
    template <class T>
    using Initializer = typename PoolT<T>::Initializer;

    template <class T>
    PoolT<T>& ByType(int initialObjectCount, Initializer<T> initializer) {
        auto found = typePools_.find(std::type_index(typeid(T)));
        if (found == typePools_.end()) {
            found = typePools_
                        .emplace(std::type_index(typeid(T)),
                                 std::make_unique<PoolT<T>>(initialObjectCount, std::move(initializer)))
                        .first;
        }
        // The entry under T's identity is always a pool of T.
        return static_cast<PoolT<T>&>(*found->second);
    }

    // None when `key` already holds a pool of another element type.
    template <class T>
    PoolT<T>* ByKey(std::int32_t key, int initialObjectCount, Initializer<T> initializer) {
        auto found = hashPools_.find(key);
        if (found == hashPools_.end()) {
            found = hashPools_.emplace(key, std::make_unique<PoolT<T>>(initialObjectCount, std::move(initializer))).first;
        }
        return dynamic_cast<PoolT<T>*>(found->second.get());
    }

    const std::map<std::int32_t, std::unique_ptr<Base>>& HashPools() const { return hashPools_; }
    const std::map<std::type_index, std::unique_ptr<Base>>& TypePools() const { return typePools_; }

private:
    std::map<std::int32_t, std::unique_ptr<Base>> hashPools_;
    std::map<std::type_index, std::unique_ptr<Base>> typePools_;
};

}  // namespace game::Pool
