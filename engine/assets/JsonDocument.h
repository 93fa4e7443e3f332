#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Json.h"

namespace engine {

class LoadReport;

// A parsed JSON asset file (comments allowed) that knows the line of each of its values, so that
// every problem found later can point at its line.
class JsonDocument {
public:
    // Deeper nesting is refused rather than walked: no asset needs it, and walking it could
    // exhaust the stack.
    static constexpr int MaxDepth = 128;

    // Null, with the problem in the report, when the text is not JSON.
    static std::unique_ptr<JsonDocument> Parse(std::string file, std::string_view text, LoadReport& report);

    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const std::string& file() const { return file_; }
    const Json& root() const { return root_; }
    // The line a value of this document starts on; 0 for values that are not part of it.
    int LineOf(const Json& value) const;

private:
    class LineScanner;

    JsonDocument(std::string file, Json root) : file_(std::move(file)), root_(std::move(root)) {}

    std::string file_;
    Json root_;  // never changed after parsing: the line table is keyed by its nodes
    std::unordered_map<const Json*, int> lines_;
};

// "a string", "a number", "a list"... for messages about values of the wrong kind.
std::string DescribeJsonValue(const Json& value);

}  // namespace engine
