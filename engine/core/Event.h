#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/GuardedCall.h"

namespace engine {

using ListenerToken = std::uint64_t;

// A list of callbacks. Listeners are added as (object, member function) pairs, as callables, or as
// callables owned by an object; adding one twice lists it twice and removing an absent one does
// nothing. Raising works on the list as it stood when the raise began, so listeners may add or
// remove listeners while it runs. A listener whose owning engine object has been removed is
// skipped and dropped, never called. An exception a listener throws is logged and the raise goes
// on with the next listener.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    ListenerToken Add(T& owner, void (T::*method)(Args...)) {
        Listener listener = MakeOwned(owner);
        listener.invoke = &InvokeMember<T>;
        static_assert(sizeof(method) <= sizeof(listener.method));
        std::memcpy(listener.method.data(), &method, sizeof(method));
        return Insert(std::move(listener));
    }

    // A callable that lives as long as its owner (when the owner is an engine object).
    template <class T, class F>
        requires std::is_invocable_v<F&, Args...>
    ListenerToken Add(T& owner, F&& callable) {
        Listener listener = MakeOwned(owner);
        listener.callable = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        listener.invoke = &InvokeCallable;
        return Insert(std::move(listener));
    }

    template <class F>
        requires std::is_invocable_v<F&, Args...>
    ListenerToken Add(F&& callable) {
        Listener listener;
        listener.callable = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        listener.invoke = &InvokeCallable;
        return Insert(std::move(listener));
    }

    // Removes the most recently added matching listener, as delegate removal does.
    template <class T>
    void Remove(T& owner, void (T::*method)(Args...)) {
        std::array<unsigned char, MethodBytes> key{};
        std::memcpy(key.data(), &method, sizeof(method));
        for (std::size_t i = listeners_.size(); i-- > 0;) {
            Listener& listener = listeners_[i];
            if (listener.removedAt == Live && listener.target == static_cast<const void*>(&owner) &&
                listener.invoke == &InvokeMember<T> && listener.method == key) {
                Erase(i);
                return;
            }
        }
    }

    void Remove(ListenerToken token) {
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].token == token && listeners_[i].removedAt == Live) {
                Erase(i);
                return;
            }
        }
    }

    void Raise(Args... args) {
        const std::uint64_t snapshot = sequence_;
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, so that listeners added meanwhile may move the list.
            const Listener listener = listeners_[i];
            if (listener.addedAt > snapshot || listener.removedAt <= snapshot) continue;
            const Object* owner = listener.hasOwner ? HandleTable::Resolve(listener.owner) : nullptr;
            if (listener.hasOwner && !owner) {
                Erase(i);
                continue;
            }
            // A listener that throws is logged with its owner; the others still hear the event.
            GuardedCall(owner, [&listener, &args...] { listener.invoke(listener, args...); });
        }
        if (--raising_ == 0) Compact();
    }

    // Room for `count` listeners, so that adding up to that many later allocates nothing (an object
    // reserves, when it is made, for the listeners play will add to it).
    void Reserve(std::size_t count) { listeners_.reserve(count); }
    // One more object that will listen while it is in play (a pooled object, when its pool makes
    // it): the list keeps room for all of them at once, so that their adding allocates nothing.
    // The object forgets its place when it is destroyed.
    void ExpectListener() {
        ++expected_;
        const std::size_t room = expected_ + OtherListenerRoom;
        if (listeners_.capacity() < room) listeners_.reserve(std::max(room, listeners_.capacity() * 2));
    }
    void ForgetExpectedListener() {
        if (expected_ > 0) --expected_;
    }

    bool HasListeners() const {
        for (const Listener& listener : listeners_) {
            if (listener.removedAt == Live && (!listener.hasOwner || HandleTable::Resolve(listener.owner))) return true;
        }
        return false;
    }
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const Listener& listener : listeners_) {
            if (listener.removedAt == Live && (!listener.hasOwner || HandleTable::Resolve(listener.owner))) ++count;
        }
        return count;
    }
    void Clear() {
        if (raising_ == 0) {
            listeners_.clear();
            return;
        }
        for (std::size_t i = 0; i < listeners_.size(); ++i) Erase(i);
    }

private:
    static constexpr std::size_t MethodBytes = 2 * sizeof(void*);
    // Beside the expected listeners, room for a few others (the controllers that also listen).
    static constexpr std::size_t OtherListenerRoom = 8;
    static constexpr std::uint64_t Live = std::numeric_limits<std::uint64_t>::max();

    struct Listener {
        ListenerToken token = 0;
        void (*invoke)(const Listener&, Args...) = nullptr;
        void* target = nullptr;
        std::array<unsigned char, MethodBytes> method{};
        std::shared_ptr<std::function<void(Args...)>> callable;
        ObjectHandle owner;
        bool hasOwner = false;
        std::uint64_t addedAt = 0;
        std::uint64_t removedAt = Live;
    };

    template <class T>
    static Listener MakeOwned(T& owner) {
        Listener listener;
        listener.target = static_cast<void*>(&owner);
        if constexpr (std::is_base_of_v<Object, T>) {
            listener.owner = static_cast<const Object&>(owner).Handle();
            listener.hasOwner = true;
        }
        return listener;
    }

    template <class T>
    static void InvokeMember(const Listener& listener, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, listener.method.data(), sizeof(method));
        (static_cast<T*>(listener.target)->*method)(args...);
    }
    static void InvokeCallable(const Listener& listener, Args... args) { (*listener.callable)(args...); }

    ListenerToken Insert(Listener listener) {
        listener.token = ++nextToken_;
        listener.addedAt = ++sequence_;
        if (listeners_.size() == listeners_.capacity()) DropListenersOfGoneOwners();
        listeners_.push_back(std::move(listener));
        return listeners_.back().token;
    }

    void Erase(std::size_t index) {
        if (raising_ > 0) {
            if (listeners_[index].removedAt == Live) listeners_[index].removedAt = ++sequence_;
        } else {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    // Listeners whose owner has been removed are never called again; they are dropped when the list
    // would otherwise grow. An object that lives through many owners (a pooled item listened to by
    // each level's controllers) keeps the room it was given instead of growing with every owner.
    void DropListenersOfGoneOwners() {
        if (raising_ > 0) return;  // the raise under way reads the list by index
        std::erase_if(listeners_, [](const Listener& listener) {
            return listener.hasOwner && !HandleTable::Resolve(listener.owner);
        });
    }

    void Compact() {
        std::erase_if(listeners_, [](const Listener& listener) { return listener.removedAt != Live; });
    }

    std::vector<Listener> listeners_;
    std::size_t expected_ = 0;
    std::uint64_t sequence_ = 0;
    ListenerToken nextToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
