#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/log/LogSink.h"

namespace engine {

// Keeps every entry it receives, for tests that check what was logged.
class CaptureLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when an entry of that kind has `text` somewhere in its message.
    bool Contains(LogKind kind, std::string_view text) const;
    std::size_t Count(LogKind kind) const;
    // The entries whose message is exactly `message`.
    std::size_t CountMessage(std::string_view message) const;
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

}  // namespace engine
