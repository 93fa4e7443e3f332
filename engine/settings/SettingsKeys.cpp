/*
 * Keeps the known setting keys with their defaults and descriptions, and checks names against
 * them. A pattern may hold a {n} mark, which stands for one or more digits. Find returns the key
 * that matches a name, while Hint turns the patterns into concrete names and has ClosestNames
 * compare them with the given one.
 */
#include "engine/settings/SettingsKeys.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ClosestNames.h"

namespace engine {

namespace {

constexpr std::string_view NumberMark = "{n}";

bool AllDigits(std::string_view text) {
    // all_of is true for empty text, hence the separate test. The cast is needed because isdigit
    // is undefined for negative char values.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char letter) { return std::isdigit(static_cast<unsigned char>(letter)); });
}

// The digits a slip ends with, to write number keys the way the designer meant them.
std::string TrailingNumber(std::string_view key) {
    std::size_t start = key.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(key[start - 1]))) --start;
    // "wave12" gives "12"; a key that ends in no digit gets "1".
    return start == key.size() ? std::string("1") : std::string(key.substr(start));
}

}  // namespace

void SettingsKeys::Add(std::string pattern, int defaultValue, std::string about) {
    const bool known = std::any_of(keys_.begin(), keys_.end(), [&](const Key& key) { return key.pattern == pattern; });
    // The first entry for a pattern stays; adding it again changes neither its default nor its
    // description.
    if (!known) keys_.push_back(Key{std::move(pattern), defaultValue, std::move(about)});
}

bool SettingsKeys::Matches(const Key& known, std::string_view key) const {
    const std::string_view pattern = known.pattern;
    const std::size_t mark = pattern.find(NumberMark);
    if (mark == std::string_view::npos) return pattern == key;
    const std::string_view before = pattern.substr(0, mark);
    const std::string_view after = pattern.substr(mark + NumberMark.size());
    // Leaves at least one character for the number and stops the two fixed parts from overlapping.
    // For "level{n}.hp" and "level12.hp", 10 is more than 5 + 3, and "12" remains.
    if (key.size() <= before.size() + after.size()) return false;
    if (key.substr(0, before.size()) != before || key.substr(key.size() - after.size()) != after) return false;
    return AllDigits(key.substr(before.size(), key.size() - before.size() - after.size()));
}

const SettingsKeys::Key* SettingsKeys::Find(std::string_view key) const {
    for (const Key& known : keys_) {
        // Where patterns overlap, the one added first wins.
        if (Matches(known, key)) return &known;
    }
    return nullptr;
}

std::string SettingsKeys::Hint(std::string_view key) const {
    std::vector<std::string> names;
    for (const Key& known : keys_) {
        std::string name = known.pattern;
        if (const std::size_t mark = name.find(NumberMark); mark != std::string::npos) {
            // For the key "levl7", the pattern "level{n}" is offered as "level7".
            name.replace(mark, NumberMark.size(), TrailingNumber(key));
        }
        names.push_back(std::move(name));
    }
    return ClosestNames::Hint(key, names);
}

}  // namespace engine
