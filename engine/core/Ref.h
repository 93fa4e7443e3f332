#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Untyped part of a Ref, so that reflection and cloning can re-point references of any type.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : handle_(object ? object->Handle() : ObjectHandle{}) {}

    Object* GetObject() const { return HandleTable::Resolve(handle_); }
    ObjectHandle Handle() const { return handle_; }
    void Reset(const Object* object = nullptr) { handle_ = object ? object->Handle() : ObjectHandle{}; }
    // True when the field was ever set, even if its target has since been removed.
    bool IsAssigned() const { return handle_.generation != 0; }

    bool SameTarget(const RefBase& other) const { return GetObject() == other.GetObject(); }
    // An order by identity, for maps keyed by objects.
    bool operator<(const RefBase& other) const {
        return handle_.slot != other.handle_.slot ? handle_.slot < other.handle_.slot
                                                  : handle_.generation < other.handle_.generation;
    }

private:
    ObjectHandle handle_;
};

// A weak reference to a scene object, component or data asset. It reads as null once the target has
// been removed and never dangles. Dereferencing is a table lookup plus a cast the compiler resolves.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : RefBase(AsObject(target)) {}
    Ref(const T& target) : RefBase(AsObject(&target)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(AsObject(static_cast<const T*>(other.Get()))) {}

    T* Get() const {
        Object* object = GetObject();
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    operator T*() const { return Get(); }

    // Hidden friends with exact types, so comparing with a pointer never has two readings.
    friend bool operator==(const Ref& a, const Ref& b) { return a.GetObject() == b.GetObject(); }
    template <class P>
        requires std::is_convertible_v<P*, const T*>
    friend bool operator==(const Ref& a, P* b) {
        return a.Get() == static_cast<const T*>(b);
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    static const Object* AsObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<const Object*>(target);
        }
    }
};

}  // namespace engine
