/*
 * Flattens each log entry to one line, so the message "stuck" labelled "Door" is kept as "Door:
 * stuck", and drops the oldest lines beyond the limit.
 */
#include "render/LogHistory.h"

#include "engine/log/Log.h"

namespace render {

LogHistory::LogHistory(std::size_t keep) : keep_(keep) { engine::Log::AddSink(*this); }

LogHistory::~LogHistory() { engine::Log::RemoveSink(*this); }

void LogHistory::Write(const engine::LogEntry& entry) {
    std::string text = entry.message;
    if (!entry.contextLabel.empty()) text = entry.contextLabel + ": " + text;
    lines_.push_back({entry.kind, std::move(text)});
    while (lines_.size() > keep_) lines_.pop_front();
}

}  // namespace render
