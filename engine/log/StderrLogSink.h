#pragma once

#include <string>

#include "engine/log/LogSink.h"

namespace engine {

// The sink installed at start: one line per entry on stderr, prefixed by its kind
// ("warning: ...", "error: ..."; plain entries have no prefix).
class StderrLogSink : public LogSink {
public:
    constexpr StderrLogSink() = default;

    void Write(const LogEntry& entry) override;

    static std::string Format(const LogEntry& entry);
};

}  // namespace engine
