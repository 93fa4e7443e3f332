/*
 * Turns JSON values into field values through type-erased handles, and reports what does not fit
 * with its line, object path and field path. ReadFields matches the members of an object to a
 * field list and hands them to ReadValue, which picks a reader by the field's kind; lists, maps
 * and records lead back to ReadValue, so nesting is plain recursion. FindField is the other way
 * in: it walks a path written as text down to one handle. After an error, ReadFields goes on with
 * the next member, so one pass can report many problems. A rejected number, string or enum name
 * leaves its field as it was, while lists, maps and events are resized or cleared before their
 * items are read.
 */
#include "engine/assets/FieldReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/ClosestNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

using json = Json;

namespace {

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string NamesOf(const EnumInfo& info) {
    std::string names;
    for (const EnumInfo::Entry& entry : info.Entries()) names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

std::string NamesOf(const FieldList& fields) {
    std::string names;
    for (const FieldList::Entry& entry : fields.entries) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    // An empty list still has to read well inside a message, as in "(Marker has: no fields)".
    return names.empty() ? "no fields" : names;
}

// "unknown field; did you mean 'color'? (MeshRenderer has: mesh, color)".
std::string UnknownField(std::string_view name, const FieldList& fields, const std::string& owner) {
    std::vector<std::string> known;
    for (const FieldList::Entry& entry : fields.entries) known.emplace_back(entry.name);
    return "unknown field" + ClosestNames::HintAfter(name, known) + " (" + owner + " has: " + NamesOf(fields) + ")";
}

// Gives -1 for a character that is no hex digit, so the caller can test both digits of a pair with
// one comparison against zero.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "#rrggbb" or "#rrggbbaa" in either letter case. "#ff8000" gives red 255/255 = 1, green
// 128/255 = about 0.502, blue 0, and alpha 1.
std::optional<Color> ParseHexColor(std::string_view text) {
    // The length test comes first because front() needs a non-empty text. Only 7 and 9 pass, one
    // '#' plus three or four whole pairs, so the second digit of a pair is there to read in the
    // loop below.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    // Starting from 1 makes a colour without the alpha pair opaque.
    float channels[4] = {1, 1, 1, 1};
    // For 7 characters i runs from 0 to 2, for 9 from 0 to 3, which also keeps it inside the four
    // channels.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Sets an integer field and reads it back: a value the field's type cannot hold comes back changed.
bool SetIntChecked(FieldHandle field, std::int64_t number) {
    // The old value must be taken before the write, since the test itself overwrites the field. If
    // a field keeps only eight unsigned bits, 300 reads back as 44; the old value then goes back
    // in and the caller reports the range error.
    const std::int64_t before = field.type->getInt(field.value);
    field.type->setInt(field.value, number);
    if (field.type->getInt(field.value) == number) return true;
    field.type->setInt(field.value, before);
    return false;
}

void AssignReference(FieldHandle field, const Object* target) { field.type->setTarget(field.value, target); }

// The numbers are those of MethodInfo::argumentIndex, and they must stay in step with the switch
// at the end of ReadListener. 0 falls to the default, a method without an argument.
const char* ArgumentKindName(std::size_t index) {
    switch (index) {
        case 1: return "true or false";
        case 2: return "a whole number";
        case 3: return "a number";
        case 4: return "a string";
        case 5: return "a reference";
        default: return "no argument";
    }
}

}  // namespace

// Room for one key of a type-erased map: the field description can add an entry for a key but
// cannot make a key, so keys of the kinds data can write are built here.
class FieldReader::MapKey {
public:
    // Keeps a reference to the type, so the type must outlive the key. One key object can be Set
    // again and again, as ReadMap does for the entries of a map.
    explicit MapKey(const FieldType& type) : type_(type) {}

    // Callers ask this before they build a key. A kind added here also needs a case in Set, and
    // one in Get unless its value fits in raw_.
    static bool Supported(const FieldType& type) {
        switch (type.kind) {
            case FieldKind::String:
            case FieldKind::Enum:
            case FieldKind::Int:
            case FieldKind::Bool:
            case FieldKind::Float:
            case FieldKind::Reference: return true;
            default: return false;
        }
    }

    // Builds the key from a JSON value (the "key" of a pair, or an object member name as a string).
    // Returns the problem, or empty when the key is ready.
    std::string Set(const json& value, ReferenceResolver& references, bool fromObjectKey) {
        // Fills the store that Get will read for the same kind: text_ for strings, ref_ for
        // references, raw_ for the others. A key that came from an object member name arrives here
        // as a JSON string whatever the key type is.
        switch (type_.kind) {
            case FieldKind::String:
                if (!value.is_string()) return "a key must be a string, not " + DescribeJsonValue(value);
                text_ = value.get<std::string>();
                return {};
            case FieldKind::Enum: {
                if (!value.is_string()) return "a key must be a name of " + std::string(type_.typeName);
                const EnumInfo& info = *type_.enumInfo();
                const auto number = info.ValueOf(value.get<std::string>());
                if (!number) {
                    return "unknown " + info.TypeName() + " " + Quote(value.get<std::string>()) + " (expected one of: " +
                           NamesOf(info) + ")";
                }
                return SetRaw(*number);
            }
            case FieldKind::Int: {
                std::optional<std::int64_t> number;
                // JSON member names are text, so in {"3": ...} the key 3 arrives as "3" and has to
                // be parsed. In a list of pairs it is a real JSON number and takes the same path
                // as an integer field.
                if (fromObjectKey) {
                    const std::string text = value.get<std::string>();
                    std::int64_t parsed = 0;
                    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
                    // The parse must use up the whole text: "12abc" yields 12 but stops at the
                    // 'a', so it is refused. An empty text and a number too big for 64 bits are
                    // refused as well.
                    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) number = parsed;
                } else {
                    number = WholeNumber(value);
                }
                if (!number) return "a key must be a whole number, not " + DescribeJsonValue(value);
                return SetRaw(*number);
            }
            case FieldKind::Bool:
                if (fromObjectKey) {
                    const std::string text = value.get<std::string>();
                    // Only these two exact spellings count; "True" or "1" is an error, not a
                    // guess.
                    if (text != "true" && text != "false") return "a key must be \"true\" or \"false\"";
                    return SetRaw(text == "true" ? 1 : 0);
                }
                if (!value.is_boolean()) return "a key must be true or false, not " + DescribeJsonValue(value);
                return SetRaw(value.get<bool>() ? 1 : 0);
            case FieldKind::Float:
                // No text is parsed as a float here, so a map with such keys can only be written
                // as a list of pairs, where the key is a JSON number.
                if (fromObjectKey || !value.is_number()) return "a key must be a number: use the list of {\"key\", \"value\"} pairs";
                // The key object is reused, so the bytes of the key before it are cleared before
                // the new one is written.
                raw_ = {};
                type_.setFloat(raw_.data(), value.get<double>());
                return {};
            case FieldKind::Reference: {
                if (!value.is_string()) return "a key must be a reference, not " + DescribeJsonValue(value);
                const ReferenceResolver::Result found =
                    references.Resolve(value.get<std::string>(), type_.accepts, type_.targetName);
                // The resolver can answer with an error, or with neither an error nor a target. A
                // field may take the second as an empty reference, but a map key may not, so both
                // are tested.
                if (!found.error.empty()) return found.error;
                if (!found.target) return "a key must not be empty";
                ref_.Reset(found.target);
                return {};
            }
            default: return "maps keyed by " + std::string(type_.typeName) + " cannot be written in data";
        }
    }

    // The map reads the key through this pointer as its own key type, so it has to lead to the
    // store that Set filled for that kind. It points into this object: use it before the next Set
    // and while the key is alive.
    const void* Get() const {
        switch (type_.kind) {
            case FieldKind::String: return &text_;
            case FieldKind::Reference: return &ref_;
            default: return raw_.data();
        }
    }

private:
    // Lets the key type write the number in its own form, then reads it back to see whether it
    // fitted, as SetIntChecked does for fields. There is no old value to restore here, because on
    // a problem the caller drops the key.
    std::string SetRaw(std::int64_t number) {
        raw_ = {};
        type_.setInt(raw_.data(), number);
        if (type_.getInt(raw_.data()) != number) return "the key " + std::to_string(number) + " is out of range";
        return {};
    }

    const FieldType& type_;
    std::string text_;
    RefBase ref_;
    // Eight bytes with the strictest ordinary alignment, so that setInt or setFloat can write an
    // integer, enum, bool or floating key in place. A key type of these kinds must not be wider
    // than std::int64_t.
    alignas(std::max_align_t) std::array<std::byte, sizeof(std::int64_t)> raw_{};
};

// The object path is stored once and goes into each problem that Error adds, so a reader serves
// one object of the document.
FieldReader::FieldReader(const JsonDocument& document, LoadReport& report, ReferenceResolver& references,
                         std::string objectPath)
    : document_(document), report_(report), references_(references), objectPath_(std::move(objectPath)) {}

// The line is looked up from `at`, so callers pass the smallest value that is wrong: a bad item in
// a long list is then reported on its own line. Being void, it can also stand in a return
// statement, which reports and leaves in one step.
void FieldReader::Error(const json& at, const std::string& fieldPath, std::string message, const std::string& cause) {
    report_.Add({document_.file(), document_.LineOf(at), objectPath_, fieldPath, std::move(message), cause,
                 AssetError::Because(cause)});
}

namespace {
// One search for both the const and the non-const list. The pointer leads into the list's own
// entries, so it is good only while that list lives; no match gives null.
template <class List>
const typename List::Entry* FindIn(const List& fields, std::string_view name) {
    for (const typename List::Entry& entry : fields.entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}
}  // namespace

const FieldList::Entry* FieldReader::FindEntry(const FieldList& fields, std::string_view name) {
    return FindIn(fields, name);
}

const ConstFieldList::Entry* FieldReader::FindEntry(const ConstFieldList& fields, std::string_view name) {
    return FindIn(fields, name);
}

// Accepts what has a whole value, however it is written: 3 and 3.0 both give 3, while 3.5, "3" and
// true give nothing.
std::optional<std::int64_t> FieldReader::WholeNumber(const json& value) {
    // Must come before the integer test, which is true for unsigned numbers too. A value above the
    // signed maximum would pass there and come out changed instead of being refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Infinity equals its own truncated value, so it is the range test that keeps it from the
        // cast below, which is undefined for values outside 64 bits.
        const double number = value.get<double>();
        // 2^63 is the first double past the range.
        if (std::trunc(number) != number || !(std::abs(number) < 9.2233720368547758e18)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

// Walks a path such as "waves[2].count" one step at a time: the name "waves" in the given list,
// item 2 of it, then the field "count" of that record. `walked` grows with the steps, so a problem
// names the place that was reached. On a problem it reports once and gives no handle.
std::optional<FieldHandle> FieldReader::FindField(const FieldList& fields, std::string_view path,
                                                  const std::string& prefix, const json& at) {
    // find gives npos when the character is absent, and npos is the largest value, so the minimum
    // is the nearer of the two separators, or npos when the name is the whole path.
    const auto firstEnd = std::min(path.find('.'), path.find('['));
    const std::string_view first = path.substr(0, firstEnd);
    std::string walked = prefix + "." + std::string(first);
    const FieldList::Entry* entry = FindEntry(fields, first);
    if (!entry) {
        Error(at, walked, UnknownField(first, fields, prefix));
        return std::nullopt;
    }
    FieldHandle field = entry->field;
    // substr throws when it starts past the end, so the case without a separator is handled apart.
    std::string_view rest = firstEnd == std::string_view::npos ? std::string_view{} : path.substr(firstEnd);
    while (!rest.empty()) {
        if (rest.front() == '.') {
            rest.remove_prefix(1);
            const auto end = std::min(rest.find('.'), rest.find('['));
            const std::string_view name = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            // Tested before describe is called, because only a record has fields to describe.
            if (field.type->kind != FieldKind::Record) {
                Error(at, walked, "is not a record, so it has no field '" + std::string(name) + "'");
                return std::nullopt;
            }
            // This list lasts only for this step. The handle found in it is copied into `field`
            // below, and it points at the record's own storage, so it can outlive the list.
            FieldList inside;
            field.type->describe(field.value, inside);
            const FieldList::Entry* inner = FindEntry(inside, name);
            if (!inner) {
                Error(at, walked + "." + std::string(name), UnknownField(name, inside, std::string(field.type->typeName)));
                return std::nullopt;
            }
            walked += "." + std::string(name);
            field = inner->field;
            continue;
        }
        if (rest.front() != '[') {
            Error(at, walked, "cannot read the field path '" + std::string(path) + "'");
            return std::nullopt;
        }
        // The item ends at the first ']' followed by the end, '.' or '[' (keys may hold brackets).
        std::size_t close = 1;
        // In "[a]b].x" the first ']' is followed by 'b', so the scan goes on to the next one and
        // the item is "a]b".
        while (close < rest.size() &&
               !(rest[close] == ']' && (close + 1 == rest.size() || rest[close + 1] == '.' || rest[close + 1] == '['))) {
            ++close;
        }
        if (close >= rest.size()) {
            Error(at, walked, "unclosed '[' in the field path '" + std::string(path) + "'");
            return std::nullopt;
        }
        const std::string item(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        walked += "[" + item + "]";
        const FieldType& type = *field.type;
        if (type.kind == FieldKind::List) {
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), index);
            // Refuses an empty item, "-1" (an unsigned parse takes no sign), "2x" (the parse stops
            // early) and an index at or past the size. With 3 items, 0 to 2 are accepted.
            if (error != std::errc() || end != item.data() + item.size() || index >= type.size(field.value)) {
                Error(at, walked, "no item " + Quote(item) + ": the list has " + std::to_string(type.size(field.value)) +
                                      " items (overrides change items, they do not add them)");
                return std::nullopt;
            }
            field = {type.at(field.value, index), type.element()};
        } else if (type.kind == FieldKind::Map) {
            const FieldType& keyType = *type.key();
            if (!MapKey::Supported(keyType)) {
                Error(at, walked, "maps keyed by " + std::string(keyType.typeName) + " cannot be written in data");
                return std::nullopt;
            }
            MapKey key(keyType);
            // The text between the brackets is treated like an object member name, so [3] works
            // for whole-number keys and [true] for bool keys.
            const std::string problem = key.Set(json(item), references_, /*fromObjectKey=*/true);
            if (!problem.empty()) {
                Error(at, walked, problem);
                return std::nullopt;
            }
            // Unlike a list index, a key that is not in the map yet gets a new entry here, so a
            // path can add to a map.
            field = {type.emplace(field.value, key.Get()), type.element()};
        } else {
            Error(at, walked, "is not a list or a map");
            return std::nullopt;
        }
    }
    return field;
}

// Only the members present in the JSON are written; a field that is not mentioned keeps the value
// it had. That is how defaults, or values read earlier, survive.
void FieldReader::ReadFields(const json& object, const FieldList& fields, const std::string& prefix) {
    if (!object.is_object()) {
        Error(object, prefix, "expected an object of field values, got " + DescribeJsonValue(object));
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        // With no prefix the path is the bare name, "speed" and not ".speed".
        const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        const FieldList::Entry* entry = FindEntry(fields, it.key());
        if (!entry) {
            // The unknown member is reported and skipped, and the members after it are still read.
            Error(it.value(), path, UnknownField(it.key(), fields, prefix.empty() ? std::string("the type") : prefix));
            continue;
        }
        ReadValue(it.value(), entry->field, path);
    }
}

// Sends the value to the reader for the field's kind. Where a case casts field.value directly, the
// kind has to name the exact C++ type stored there, since nothing else checks it.
void FieldReader::ReadValue(const json& value, FieldHandle field, const std::string& fieldPath) {
    const FieldType& type = *field.type;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return Error(value, fieldPath, "expected true or false, got " + DescribeJsonValue(value));
            type.setInt(field.value, value.get<bool>() ? 1 : 0);
            return;
        case FieldKind::Int: return ReadInt(value, field, fieldPath);
        case FieldKind::Float: return ReadFloat(value, field, fieldPath);
        case FieldKind::String:
            if (!value.is_string()) return Error(value, fieldPath, "expected a string, got " + DescribeJsonValue(value));
            *static_cast<std::string*>(field.value) = value.get<std::string>();
            return;
        case FieldKind::Vector2: {
            float n[2];
            // The numbers go to a local array first and the field is assigned only when both are
            // good, so a bad item cannot leave a half-changed vector. The longer vectors below
            // work the same way.
            if (ReadNumbers(value, 2, n, fieldPath, "[x, y]")) *static_cast<glm::vec2*>(field.value) = {n[0], n[1]};
            return;
        }
        case FieldKind::Vector3: {
            float n[3];
            if (ReadNumbers(value, 3, n, fieldPath, "[x, y, z]")) *static_cast<glm::vec3*>(field.value) = {n[0], n[1], n[2]};
            return;
        }
        case FieldKind::Vector4: {
            float n[4];
            if (ReadNumbers(value, 4, n, fieldPath, "[x, y, z, w]")) {
                *static_cast<glm::vec4*>(field.value) = {n[0], n[1], n[2], n[3]};
            }
            return;
        }
        case FieldKind::Quaternion: {
            // Rotations are written as three angles in degrees, not as four quaternion components,
            // and are converted on assignment.
            float n[3];
            if (ReadNumbers(value, 3, n, fieldPath, "Euler degrees [x, y, z]")) {
                *static_cast<glm::quat*>(field.value) = QuatFromEuler({n[0], n[1], n[2]});
            }
            return;
        }
        case FieldKind::Color: return ReadColor(value, field, fieldPath);
        case FieldKind::LayerMask: return ReadLayerMask(value, field, fieldPath);
        case FieldKind::Layer: return ReadLayer(value, field, fieldPath);
        case FieldKind::Enum: return ReadEnum(value, field, fieldPath);
        case FieldKind::Reference: return ReadReference(value, field, fieldPath);
        case FieldKind::List: return ReadList(value, field, fieldPath);
        case FieldKind::Map: return ReadMap(value, field, fieldPath);
        case FieldKind::Record: return ReadRecord(value, field, fieldPath);
        case FieldKind::Event: return ReadEvent(value, field, fieldPath);
    }
}

void FieldReader::ReadInt(const json& value, FieldHandle field, const std::string& fieldPath) {
    const std::optional<std::int64_t> number = WholeNumber(value);
    if (!number) return Error(value, fieldPath, "expected a whole number, got " + DescribeJsonValue(value));
    if (!SetIntChecked(field, *number)) {
        Error(value, fieldPath, std::to_string(*number) + " is out of range for this field (" +
                                    std::string(field.type->typeName) + ")");
    }
}

void FieldReader::ReadFloat(const json& value, FieldHandle field, const std::string& fieldPath) {
    if (!value.is_number()) return Error(value, fieldPath, "expected a number, got " + DescribeJsonValue(value));
    // The JSON number is a double but the field may be narrower: 1e39 is a fine double and becomes
    // infinity in a float. The field is therefore written first and tested afterwards, and the old
    // value goes back if the result is not finite.
    const double before = field.type->getFloat(field.value);
    field.type->setFloat(field.value, value.get<double>());
    if (!std::isfinite(field.type->getFloat(field.value))) {
        field.type->setFloat(field.value, before);
        Error(value, fieldPath, value.dump() + " is out of range for this field");
    }
}

// Reads exactly `count` numbers into `out`, which must have room for them. It stops at the first
// problem, when some of `out` may already be written, so callers pass a local buffer and use it
// only on true.
bool FieldReader::ReadNumbers(const json& value, std::size_t count, float* out, const std::string& fieldPath,
                              const char* shape) {
    const std::string expected = "expected a list of " + std::to_string(count) + " numbers " + shape;
    if (!value.is_array() || value.size() != count) {
        Error(value, fieldPath, expected + ", got " + DescribeJsonValue(value));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const json& item = value[i];
        if (!item.is_number()) {
            Error(item, fieldPath, expected + ", but item " + std::to_string(i) + " is " + DescribeJsonValue(item));
            return false;
        }
        out[i] = static_cast<float>(item.get<double>());
        // Tested after narrowing to float, so a number that only a double can hold is caught here.
        if (!std::isfinite(out[i])) {
            Error(item, fieldPath, item.dump() + " is out of range for this field");
            return false;
        }
    }
    return true;
}

void FieldReader::ReadColor(const json& value, FieldHandle field, const std::string& fieldPath) {
    auto& color = *static_cast<Color*>(field.value);
    const char* expected = "expected a colour: \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a] from 0 to 1";
    if (value.is_string()) {
        const std::optional<Color> parsed = ParseHexColor(value.get<std::string>());
        if (!parsed) return Error(value, fieldPath, std::string(expected) + ", got " + DescribeJsonValue(value));
        color = *parsed;
        return;
    }
    // Narrows the length to 3 or 4 first, so that the value's own size can be passed on as the
    // count without running past the four channels.
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return Error(value, fieldPath, std::string(expected) + ", got " + DescribeJsonValue(value));
    }
    // Alpha keeps this 1 when the list has only three numbers.
    float channels[4] = {1, 1, 1, 1};
    if (!ReadNumbers(value, value.size(), channels, fieldPath, value.size() == 3 ? "[r, g, b]" : "[r, g, b, a]")) return;
    // Checks the channels that were given before the colour is assigned, so [1, 0.5, 2] changes
    // nothing and the error names the line of the 2.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (channels[i] < 0.0f || channels[i] > 1.0f) {
            return Error(value[i], fieldPath, "colour channels go from 0 to 1, got " + value[i].dump());
        }
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
}

void FieldReader::ReadLayerMask(const json& value, FieldHandle field, const std::string& fieldPath) {
    auto& mask = *static_cast<LayerMask*>(field.value);
    // A whole number is taken as the raw bits, a list as layer names. Names at indices 0 and 3
    // give 1 + 8 = 9, the same mask as the number 9.
    if (const auto bits = WholeNumber(value)) {
        // The upper limit is 32 set bits, 4294967295. "Everything" therefore has to be written as
        // that number; -1 is refused.
        if (*bits < 0 || *bits > 0xffffffffLL) return Error(value, fieldPath, "a layer mask has 32 bits");
        mask.value = static_cast<std::uint32_t>(*bits);
        return;
    }
    if (!value.is_array()) {
        return Error(value, fieldPath, "expected a list of layer names, got " + DescribeJsonValue(value));
    }
    // Collected apart from the field and assigned at the end. Unknown names are reported and
    // skipped, so the mask still gets the layers that were recognised.
    LayerMask read;
    for (const json& item : value) {
        if (!item.is_string()) {
            Error(item, fieldPath, "expected a layer name, got " + DescribeJsonValue(item));
            continue;
        }
        const int layer = Layers::IndexOf(item.get<std::string>());
        // Must come before the shift below, because shifting by a negative amount is undefined.
        if (layer < 0) {
            Error(item, fieldPath, "unknown layer " + Quote(item.get<std::string>()));
            continue;
        }
        read.value |= 1u << layer;
    }
    mask = read;
}

void FieldReader::ReadLayer(const json& value, FieldHandle field, const std::string& fieldPath) {
    if (value.is_string()) {
        const int layer = Layers::IndexOf(value.get<std::string>());
        if (layer < 0) return Error(value, fieldPath, "unknown layer " + Quote(value.get<std::string>()));
        field.type->setInt(field.value, layer);
        return;
    }
    const auto number = WholeNumber(value);
    // The empty result is tested first, since the comparisons after it read the number. Indices
    // run from 0 to Layers::Count - 1.
    if (!number || *number < 0 || *number >= Layers::Count) {
        return Error(value, fieldPath, "expected a layer name, got " + DescribeJsonValue(value));
    }
    field.type->setInt(field.value, *number);
}

void FieldReader::ReadEnum(const json& value, FieldHandle field, const std::string& fieldPath) {
    const EnumInfo& info = *field.type->enumInfo();
    // Only names are accepted, so a number is an error even when the enum has that value. Data
    // then does not depend on how the enum is numbered.
    if (!value.is_string()) {
        return Error(value, fieldPath, "expected a name of " + info.TypeName() + " (" + NamesOf(info) + "), got " +
                                           DescribeJsonValue(value));
    }
    const auto number = info.ValueOf(value.get<std::string>());
    if (!number) {
        return Error(value, fieldPath, "unknown " + info.TypeName() + " " + Quote(value.get<std::string>()) +
                                           " (expected one of: " + NamesOf(info) + ")");
    }
    field.type->setInt(field.value, *number);
}

void FieldReader::ReadReference(const json& value, FieldHandle field, const std::string& fieldPath) {
    // A written null clears the reference, which is different from leaving the field out: that
    // keeps the target it had.
    if (value.is_null()) return AssignReference(field, nullptr);
    if (!value.is_string()) {
        return Error(value, fieldPath, "expected a reference (\"#Path:Component\" or an asset path) or null, got " +
                                           DescribeJsonValue(value));
    }
    // The field's own type test and type name go to the resolver, so a target of the wrong type
    // comes back as an error and is not assigned.
    const ReferenceResolver::Result found =
        references_.Resolve(value.get<std::string>(), field.type->accepts, field.type->targetName);
    if (!found.error.empty()) return Error(value, fieldPath, found.error, found.cause);
    AssignReference(field, found.target);
}

void FieldReader::ReadList(const json& value, FieldHandle field, const std::string& fieldPath) {
    if (!value.is_array()) return Error(value, fieldPath, "expected a list, got " + DescribeJsonValue(value));
    const FieldType& type = *field.type;
    // Sized before the addresses of the items are taken, because a resize may move them. The list
    // ends up with as many items as the JSON has, and a rejected item keeps its slot, so later
    // items keep their indices.
    type.resize(field.value, value.size());
    const FieldType* element = type.element();
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadValue(value[i], {type.at(field.value, i), element}, fieldPath + "[" + std::to_string(i) + "]");
    }
}

void FieldReader::ReadMapEntry(const json& at, FieldHandle field, MapKey& key, const json& item,
                               const std::string& fieldPath) {
    const FieldType& type = *field.type;
    // emplace does not say whether it added an entry, so the size before and after tells. ReadMap
    // starts from an empty map, so an unchanged size means the key came earlier in the same data:
    // "1" and "01" are different member names but the same whole-number key. The first value
    // stays.
    const std::size_t before = type.size(field.value);
    void* slot = type.emplace(field.value, key.Get());
    if (type.size(field.value) == before) {
        Error(at, fieldPath, "the same key appears twice");
        return;
    }
    ReadValue(item, {slot, type.element()}, fieldPath);
}

// Takes two forms: an object, whose member names are the keys, or a list of {"key", "value"} pairs
// for keys that a member name cannot express.
void FieldReader::ReadMap(const json& value, FieldHandle field, const std::string& fieldPath) {
    const FieldType& type = *field.type;
    const FieldType& keyType = *type.key();
    if (!MapKey::Supported(keyType)) {
        return Error(value, fieldPath, "maps keyed by " + std::string(keyType.typeName) + " cannot be written in data");
    }
    // The data replaces the map instead of adding to it. ReadMapEntry relies on this: without it,
    // a key left from before would be reported as a duplicate.
    type.clear(field.value);
    MapKey key(keyType);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string entryPath = fieldPath + "[" + it.key() + "]";
            // The member name is wrapped as a JSON string so that both forms of a map go through
            // the same Set.
            const std::string problem = key.Set(json(it.key()), references_, /*fromObjectKey=*/true);
            if (!problem.empty()) {
                // A member name is not a JSON value with a line to look up, so the problem is
                // placed at the entry's value.
                Error(it.value(), entryPath, problem);
                continue;
            }
            ReadMapEntry(it.value(), field, key, it.value(), entryPath);
        }
        return;
    }
    if (!value.is_array()) {
        return Error(value, fieldPath, "expected a map: an object, or a list of {\"key\": ..., \"value\": ...} pairs, got " +
                                           DescribeJsonValue(value));
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& pair = value[i];
        // Paths in this form use the position in the list, as in "[1].key" and "[1].value",
        // because the key may be missing or wrong.
        const std::string entryPath = fieldPath + "[" + std::to_string(i) + "]";
        // Both members present and a size of two together mean exactly these two, so a misspelt or
        // extra member is caught as well.
        if (!pair.is_object() || !pair.contains("key") || !pair.contains("value") || pair.size() != 2) {
            Error(pair, entryPath, "expected {\"key\": ..., \"value\": ...}, got " + DescribeJsonValue(pair));
            continue;
        }
        // Here the key keeps its JSON type: a whole-number key is written 3, and "3" is refused,
        // the reverse of the object form.
        const std::string problem = key.Set(pair["key"], references_, /*fromObjectKey=*/false);
        if (!problem.empty()) {
            Error(pair["key"], entryPath + ".key", problem);
            continue;
        }
        ReadMapEntry(pair, field, key, pair["value"], entryPath + ".value");
    }
}

void FieldReader::ReadRecord(const json& value, FieldHandle field, const std::string& fieldPath) {
    // Described before the shape is tested, because the error message lists the record's fields.
    // The handles in the list point into the record itself, so ReadFields writes straight to it.
    FieldList fields;
    field.type->describe(field.value, fields);
    if (!value.is_object()) {
        return Error(value, fieldPath, "expected an object with the fields of " + std::string(field.type->typeName) +
                                           " (" + NamesOf(fields) + "), got " + DescribeJsonValue(value));
    }
    ReadFields(value, fields, fieldPath);
}

void FieldReader::ReadEvent(const json& value, FieldHandle field, const std::string& fieldPath) {
    if (!value.is_array()) {
        return Error(value, fieldPath, "expected a list of listeners {\"target\", \"method\", \"argument\"}, got " +
                                           DescribeJsonValue(value));
    }
    const FieldType& type = *field.type;
    // The data replaces the listeners that were there. The size is set first, so the slots can be
    // filled in place and a refused listener does not shift the ones after it.
    type.resize(field.value, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto& listener = *static_cast<BoundListener*>(type.at(field.value, i));
        ReadListener(value[i], listener, fieldPath + "[" + std::to_string(i) + "]");
    }
}

void FieldReader::ReadListener(const json& value, BoundListener& listener, const std::string& fieldPath) {
    // Cleared first, so that a listener refused below stays empty and does not keep the target or
    // method its slot held before.
    listener = {};
    if (!value.is_object()) {
        return Error(value, fieldPath, "expected a listener {\"target\", \"method\", \"argument\"}, got " +
                                           DescribeJsonValue(value));
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // An unknown key is reported but does not end the reading. A misspelt "metod" thus gives
        // two problems: this one with its hint, and the missing "method" below.
        if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
            Error(it.value(), fieldPath, "unknown key " + Quote(it.key()) +
                                             ClosestNames::HintAfter(it.key(), {"target", "method", "argument"}) +
                                             " (a listener has target, method, argument)");
        }
    }
    const auto target = value.find("target");
    const auto method = value.find("method");
    // The error is placed on the whole listener, since a member that is missing has no line of its
    // own.
    if (target == value.end() || !target->is_string()) {
        return Error(value, fieldPath + ".target", "a listener needs a \"target\" reference");
    }
    if (method == value.end() || !method->is_string()) {
        return Error(value, fieldPath + ".method", "a listener needs the name of a \"method\"");
    }
    // No type test is passed for the target; what decides whether it will do is the method lookup
    // below.
    const ReferenceResolver::Result found = references_.Resolve(target->get<std::string>(), nullptr, "Object");
    if (!found.error.empty()) return Error(*target, fieldPath + ".target", found.error, found.cause);
    if (!found.target) return Error(*target, fieldPath + ".target", "a listener needs a target");
    // Can be null, so the type is tested before its methods or its name are used in the message
    // below.
    const TypeInfo* targetType = references_.TypeOf(*found.target);
    const std::string methodName = method->get<std::string>();
    const MethodInfo* info = TypeRegistry::FindMethodFor(*found.target, targetType, methodName);
    if (!info) {
        std::string available;
        if (targetType) {
            for (const MethodInfo& m : targetType->methods) available += (available.empty() ? "" : ", ") + m.name;
        }
        return Error(*method, fieldPath + ".method",
                     (targetType ? targetType->name : std::string("the target")) + " has no data-callable method " +
                         Quote(methodName) + (available.empty() ? std::string(" (it has none)") : " (it has: " + available + ")"));
    }
    // Target and method are stored before the argument is looked at, so a problem with the
    // argument is reported on a listener that already has both.
    listener.target.Reset(found.target);
    listener.method = methodName;

    const auto argument = value.find("argument");
    // A written null counts as no argument.
    const bool given = argument != value.end() && !argument->is_null();
    const std::string argumentPath = fieldPath + ".argument";
    const std::string wants = "'" + methodName + "' takes " + ArgumentKindName(info->argumentIndex);
    // An argument for a method that takes none is reported and ignored; the listener keeps its
    // target and method.
    if (info->argumentIndex == 0) {
        if (given) Error(*argument, argumentPath, wants);
        return;
    }
    // Only a reference may be left out. After this line the other cases can read `argument`
    // without testing that it exists, but the reference case cannot.
    if (!given && info->argumentIndex != 5) return Error(value, argumentPath, wants + ": add \"argument\"");
    switch (info->argumentIndex) {
        case 1:
            if (!argument->is_boolean()) return Error(*argument, argumentPath, wants + ", got " + DescribeJsonValue(*argument));
            listener.argument = argument->get<bool>();
            return;
        case 2: {
            const auto number = WholeNumber(*argument);
            // WholeNumber allows 64 bits while the listener stores an int, so 3000000000 passes
            // the first test and is refused by the range.
            if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
                return Error(*argument, argumentPath, wants + " (32-bit), got " + DescribeJsonValue(*argument));
            }
            listener.argument = static_cast<int>(*number);
            return;
        }
        case 3: {
            // NaN stands in for a value that is not a number, so the one test below covers both a
            // wrong type and a number too big for a float.
            const float number = argument->is_number() ? static_cast<float>(argument->get<double>())
                                                      : std::numeric_limits<float>::quiet_NaN();
            if (!std::isfinite(number)) return Error(*argument, argumentPath, wants + ", got " + DescribeJsonValue(*argument));
            listener.argument = number;
            return;
        }
        case 4:
            if (!argument->is_string()) return Error(*argument, argumentPath, wants + ", got " + DescribeJsonValue(*argument));
            listener.argument = argument->get<std::string>();
            return;
        default: {
            if (!given) {
                // Stores an empty reference on purpose, so that the argument still has the kind
                // the method takes.
                listener.argument = RefBase{};
                return;
            }
            if (!argument->is_string()) return Error(*argument, argumentPath, wants + ", got " + DescribeJsonValue(*argument));
            // As with the target, an object of whatever type is looked for; an error from the
            // resolver leaves the argument unset.
            const ReferenceResolver::Result object = references_.Resolve(argument->get<std::string>(), nullptr, "Object");
            if (!object.error.empty()) return Error(*argument, argumentPath, object.error, object.cause);
            listener.argument = RefBase(object.target);
            return;
        }
    }
}

}  // namespace engine
