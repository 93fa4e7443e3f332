#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class Object;

// What a message is about: an object, a label (usually the object's name), both or neither.
// Implicit on purpose so that call sites read `Log::Warning("...", this)`.
struct LogContext {
    constexpr LogContext() = default;
    constexpr LogContext(std::nullptr_t) {}
    constexpr LogContext(const Object* contextObject) : object(contextObject) {}
    constexpr LogContext(const char* contextLabel) : label(contextLabel) {}
    constexpr LogContext(std::string_view contextLabel) : label(contextLabel) {}
    constexpr LogContext(const Object* contextObject, std::string_view contextLabel)
        : object(contextObject), label(contextLabel) {}

    const Object* object = nullptr;
    std::string_view label;
};

}  // namespace engine
