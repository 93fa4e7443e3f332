#include "engine/log/Log.h"

#include <cstdio>
#include <string>

#include "engine/core/Object.h"
#include "engine/log/LogSink.h"
#include "engine/log/StderrLogSink.h"

namespace engine {

namespace {

// Both are constant-initialised, so logging works from any static initialiser, and the stderr
// sink, destroyed after every dynamically initialised object, unlinks itself from a list that
// is still there.
constinit StderrLogSink stderrSink;
constinit LogSink* firstSink = &stderrSink;

thread_local bool writing = false;
constexpr std::size_t ReusedMessageRoom = 256;

}  // namespace

void Log::Info(std::string_view message, LogContext context) { Write(LogKind::Plain, message, context); }

void Log::Warning(std::string_view message, LogContext context) { Write(LogKind::Warning, message, context); }

void Log::Error(std::string_view message, LogContext context) { Write(LogKind::Error, message, context); }

void Log::Exception(const std::exception& exception, LogContext context) {
    Write(LogKind::Exception, exception.what(), context);
}

void Log::Write(LogKind kind, std::string_view message, LogContext context) {
    const auto fill = [&](LogEntry& entry) {
        entry.kind = kind;
        entry.message.assign(message);
        entry.contextId = context.object != nullptr ? context.object->GetInstanceID() : 0;
        entry.contextHandle = context.object != nullptr ? context.object->Handle() : ObjectHandle{};
        entry.contextLabel.assign(context.label);
    };
    // A sink that logs while writing would recurse; its message goes straight to stderr instead.
    if (writing) {
        LogEntry entry;
        fill(entry);
        const std::string line = StderrLogSink::Format(entry);
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    // One entry reused for every message, so that logging in play (a tutorial's milestones) does
    // not allocate once the entry has held a message as long.
    thread_local LogEntry entry = [] {
        LogEntry made;
        made.message.reserve(ReusedMessageRoom);
        return made;
    }();
    fill(entry);
    struct WritingScope {
        WritingScope() { writing = true; }
        ~WritingScope() { writing = false; }
        WritingScope(const WritingScope&) = delete;
        WritingScope& operator=(const WritingScope&) = delete;
    } scope;
    for (LogSink* sink = firstSink; sink != nullptr;) {
        LogSink* const next = sink->next_;  // read first: the sink may remove itself
        sink->Write(entry);
        sink = next;
    }
}

void Log::AddSink(LogSink& sink) {
    LogSink** link = &firstSink;
    for (; *link != nullptr; link = &(*link)->next_) {
        if (*link == &sink) return;
    }
    sink.next_ = nullptr;
    *link = &sink;
}

void Log::RemoveSink(LogSink& sink) {
    for (LogSink** link = &firstSink; *link != nullptr; link = &(*link)->next_) {
        if (*link == &sink) {
            *link = sink.next_;
            sink.next_ = nullptr;
            return;
        }
    }
}

bool Log::HasSink(const LogSink& sink) {
    for (const LogSink* s = firstSink; s != nullptr; s = s->next_) {
        if (s == &sink) return true;
    }
    return false;
}

StderrLogSink& Log::Stderr() { return stderrSink; }

}  // namespace engine
