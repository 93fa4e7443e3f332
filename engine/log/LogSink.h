#pragma once

#include "engine/log/LogEntry.h"

namespace engine {

class Log;

// Receives every log entry while registered with Log::AddSink. The log does not own its sinks;
// a sink unregisters itself when destroyed, so the log never reaches a dead one.
class LogSink {
public:
    constexpr LogSink() = default;
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    virtual ~LogSink();

    virtual void Write(const LogEntry& entry) = 0;

private:
    friend class Log;
    LogSink* next_ = nullptr;  // the log keeps its sinks as an intrusive list
};

}  // namespace engine
