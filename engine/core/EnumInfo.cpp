/*
 * Turns the text of an enum declaration into name and value pairs and looks them up in both
 * directions. The constructor cuts the text at commas and hands explicit values to ParseValue,
 * which may search the entries stored so far, so they are added in declaration order.
 */
#include "engine/core/EnumInfo.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}
}  // namespace

int EnumInfo::ParseValue(std::string_view text, int fallback) const {
    // Decimal, hexadecimal (0x..) or the name of an earlier entry, as enum declarations allow.
    int base = 10;
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    // from_chars takes no 0x prefix, so it is cut off here; the size test makes sure something is
    // left to read.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The whole text must be consumed, so 3x is not taken for 3.
    if (error == std::errc() && end == digits.data() + digits.size()) return negative ? -value : value;
    if (const auto earlier = ValueOf(text)) return *earlier;
    return fallback;
}

EnumInfo::EnumInfo(std::string_view typeName, std::string_view declaration) : typeName_(typeName) {
    // The value for an entry without its own: A, B = 5, C gives 0, 5 and 6.
    int next = 0;
    while (!declaration.empty()) {
        const auto comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        declaration = comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
        // A trailing comma leaves an empty item, which adds no entry.
        if (item.empty()) continue;
        const auto equals = item.find('=');
        if (equals != std::string_view::npos) {
            next = ParseValue(Trim(item.substr(equals + 1)), next);
            item = Trim(item.substr(0, equals));
        }
        entries_.push_back({std::string(item), next});
        ++next;
    }
}

std::optional<int> EnumInfo::ValueOf(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// When several names share a value, the one declared first is returned. The view points into this
// object's entries.
std::string_view EnumInfo::NameOf(int value) const {
    for (const Entry& entry : entries_) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

}  // namespace engine
