/*
 * Stores a copy of each entry written to it and answers queries by scanning them in order.
 */
#include "engine/log/CaptureLogSink.h"

#include <algorithm>

namespace engine {

// The copy matters: the log reuses one entry object for successive messages.
void CaptureLogSink::Write(const LogEntry& entry) { entries_.push_back(entry); }

// Case-sensitive; an empty `text` matches any entry of that kind.
bool CaptureLogSink::Contains(LogKind kind, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.kind == kind && entry.message.find(text) != std::string::npos;
    });
}

std::size_t CaptureLogSink::Count(LogKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& entry) { return entry.kind == kind; }));
}

// Counts across all kinds, unlike the overload taking a kind.
std::size_t CaptureLogSink::CountMessage(std::string_view message) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const LogEntry& entry) { return entry.message == message; }));
}

}  // namespace engine
