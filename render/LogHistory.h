#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/log/LogSink.h"

namespace render {

// The latest log lines, for the inspector. Registered with the log while it lives.
class LogHistory final : public engine::LogSink {
public:
    struct Line {
        engine::LogKind kind;
        std::string text;
    };

    explicit LogHistory(std::size_t keep = 300);
    ~LogHistory() override;

    void Write(const engine::LogEntry& entry) override;
    const std::deque<Line>& lines() const { return lines_; }

private:
    std::size_t keep_;
    std::deque<Line> lines_;
};

}  // namespace render
