/*
 * Turns an entry into one text line and writes it to stderr.
 */
#include "engine/log/StderrLogSink.h"

#include <cstdio>

namespace engine {

// A warning "low" with label "Door" and id 7 becomes "warning: low [Door #7]"; without a label the
// bracket reads "[#7]", without an id "[Door]".
std::string StderrLogSink::Format(const LogEntry& entry) {
    std::string line;
    if (entry.kind != LogKind::Plain) {
        line += LogKindName(entry.kind);
        line += ": ";
    }
    line += entry.message;
    // Id 0 means no object, so with no label either the brackets are dropped.
    if (!entry.contextLabel.empty() || entry.contextId != 0) {
        line += " [";
        line += entry.contextLabel;
        if (entry.contextId != 0) {
            if (!entry.contextLabel.empty()) line += ' ';
            line += '#';
            line += std::to_string(entry.contextId);
        }
        line += ']';
    }
    line += '\n';
    return line;
}

void StderrLogSink::Write(const LogEntry& entry) {
    // One write per line keeps lines whole when another process shares the terminal.
    const std::string line = Format(entry);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
