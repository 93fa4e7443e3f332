/*
 * Turns one recorded problem into the text people read. The parts are joined from the widest to
 * the narrowest, each empty one dropped along with its separator, and line breaks are escaped
 * last, over the joined text, so that one in a file or object name is caught too.
 */
#include "engine/assets/AssetError.h"

namespace engine {

std::string AssetError::Format() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    if (!text.empty()) text += ": ";
    if (!objectPath.empty()) text += objectPath + ": ";
    if (!field.empty()) text += field + ": ";
    text += message;
    // One problem, one line: names and values from data may hold line breaks.
    std::string oneLine;
    oneLine.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            oneLine += "\\n";
        } else if (c == '\r') {
            oneLine += "\\r";
        } else {
            oneLine += c;
        }
    }
    return oneLine;
}

std::string AssetError::FormatWithCause() const { return Format() + because; }

std::string AssetError::Because(const std::string& cause) {
    return cause.empty() ? std::string() : " (because " + cause + " failed to load)";
}

std::string AssetError::Where() const { return line > 0 ? file + ":" + std::to_string(line) : file; }

}  // namespace engine
