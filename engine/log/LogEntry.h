#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class LogKind { Plain, Warning, Error, Exception };

// Name of a kind as the stderr sink prints it ("warning", ...).
constexpr const char* LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Plain: return "info";
        case LogKind::Warning: return "warning";
        case LogKind::Error: return "error";
        case LogKind::Exception: return "exception";
    }
    return "info";
}

// One message as the sinks receive it. The context object may be gone by the time a sink looks,
// so the entry keeps its id and handle (which resolves only while the object lives), never a
// pointer.
struct LogEntry {
    LogKind kind = LogKind::Plain;
    std::string message;
    int contextId = 0;  // 0: no context object
    ObjectHandle contextHandle;
    std::string contextLabel;
};

}  // namespace engine
