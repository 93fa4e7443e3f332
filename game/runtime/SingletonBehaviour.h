#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"

namespace game {

// Base of the game's single-instance components. Instance() answers the cached instance while it
// still exists (a destroyed one exists until the end of its frame), else finds the live one.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* cached = cached_.Get()) return cached;
        T* found = engine::FindFirst<T>();
        cached_ = found;
        return found;
    }

private:
    static inline engine::Ref<T> cached_;
};

}  // namespace game
