#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A listener written in data: a method registered for data, called on a target with a fixed
// argument.
struct BoundListener {
    Ref<Object> target;
    std::string method;
    BoundArgument argument;
    mutable bool reported = false;  // a broken listener is reported once
};

// Invokes one data-bound listener; logs and skips a missing target or method, and logs an exception
// the method throws with its target. Returns whether the call was made.
bool InvokeBoundListener(const BoundListener& listener);

// An event whose listeners come from code and from data. Code listeners run first, in the order
// added, then the data-bound ones in their listed order.
template <class... Args>
class BindableEvent : public Event<Args...> {
public:
    void Invoke(Args... args) {
        this->Raise(args...);
        for (std::size_t i = 0; i < bound_.size(); ++i) InvokeBoundListener(bound_[i]);
    }

    std::vector<BoundListener>& BoundListeners() { return bound_; }
    const std::vector<BoundListener>& BoundListeners() const { return bound_; }

private:
    std::vector<BoundListener> bound_;
};


template <class... Args>
struct FieldTraits<BindableEvent<Args...>> {
    using EventType = BindableEvent<Args...>;
    static FieldType Make() {
        FieldType type = MakeFieldType(FieldKind::Event, "event");
        // Only the data-bound listeners belong to the data; code listeners stay with their object.
        type.copy = [](void* destination, const void* source) {
            static_cast<EventType*>(destination)->BoundListeners() =
                static_cast<const EventType*>(source)->BoundListeners();
        };
        type.remap = [](void* value, const RefRemapper& remapper) {
            for (BoundListener& listener : static_cast<EventType*>(value)->BoundListeners()) {
                remapper(listener.target);
                if (auto* ref = std::get_if<RefBase>(&listener.argument)) remapper(*ref);
            }
        };
        type.size = [](const void* value) { return static_cast<const EventType*>(value)->BoundListeners().size(); };
        type.resize = [](void* value, std::size_t count) {
            static_cast<EventType*>(value)->BoundListeners().resize(count);
        };
        type.at = [](void* value, std::size_t index) -> void* {
            return &static_cast<EventType*>(value)->BoundListeners()[index];
        };
        type.item = [](const void* value, std::size_t index) -> const void* {
            return &static_cast<const EventType*>(value)->BoundListeners()[index];
        };
        return type;
    }
};

}  // namespace engine
