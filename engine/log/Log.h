#pragma once

#include <exception>
#include <string_view>

#include "engine/log/LogContext.h"
#include "engine/log/LogEntry.h"

namespace engine {

class LogSink;
class StderrLogSink;

// The engine log. Entries go to every registered sink in registration order; the stderr sink is
// registered from the start. The log belongs to the game thread, like the rest of the engine.
class Log {
public:
    static void Info(std::string_view message, LogContext context = {});
    static void Warning(std::string_view message, LogContext context = {});
    static void Error(std::string_view message, LogContext context = {});
    static void Exception(const std::exception& exception, LogContext context = {});
    static void Write(LogKind kind, std::string_view message, LogContext context = {});

    // Adding a registered sink or removing an absent one does nothing. A sink may remove itself
    // while it writes; it must not remove other sinks then.
    static void AddSink(LogSink& sink);
    static void RemoveSink(LogSink& sink);
    static bool HasSink(const LogSink& sink);

    static StderrLogSink& Stderr();
};

}  // namespace engine
