/*
 * Brings the path texts found in data into one spelling, or refuses them with a reason for the
 * report. Refusals that concern the whole text come first; after that the text is cut at each '/'
 * and rebuilt segment by segment.
 */
#include "engine/assets/AssetPath.h"

namespace engine {

std::optional<std::string> AssetPath::Normalize(std::string_view text, std::string& why) {
    const std::string quoted = "'" + std::string(text) + "'";
    // Has to come before the other tests, because front() is undefined on an empty view.
    if (text.empty()) {
        why = "the path is empty";
        return std::nullopt;
    }
    if (text.find('\0') != std::string_view::npos) {
        why = "the path contains a NUL character";
        return std::nullopt;
    }
    if (text.find('\\') != std::string_view::npos) {
        why = quoted + " uses '\\': separate folders with '/'";
        return std::nullopt;
    }
    if (text.front() == '/' || text.find(':') != std::string_view::npos) {
        why = quoted + " is outside the assets folder: write a path relative to it";
        return std::nullopt;
    }
    std::string normalized;
    while (!text.empty()) {
        const auto slash = text.find('/');
        const std::string_view segment = text.substr(0, slash);
        // After the last slash the text becomes empty, which ends the loop: "a//b" gives the
        // segments "a", "" and "b", and "a/" gives just "a".
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            why = quoted + " is outside the assets folder: '..' is not allowed";
            return std::nullopt;
        }
        if (!normalized.empty()) normalized += '/';
        normalized += segment;
    }
    if (normalized.empty()) {
        why = quoted + " names no file";
        return std::nullopt;
    }
    return normalized;
}

std::string AssetPath::Stem(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const auto dot = path.rfind('.');
    // Only the last extension goes, so "a.b.json" gives "a.b"; a name that starts with its only
    // dot, like ".json", stays whole.
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

}  // namespace engine
