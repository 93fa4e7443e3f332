#include "engine/assets/FieldLines.h"

#include "engine/assets/JsonDocument.h"

namespace engine {

namespace {

// Between the steps of a key: no field name, index or map key written in data holds it.
constexpr char StepSeparator = '\x1f';

void AddStep(std::string& key, std::string_view step) {
    if (!key.empty()) key += StepSeparator;
    key += step;
}

}  // namespace

std::string FieldLines::KeyOf(std::string_view fieldPath) {
    std::string key;
    std::string_view rest = fieldPath;
    while (!rest.empty()) {
        if (rest.front() == '.') {
            rest.remove_prefix(1);
            continue;
        }
        if (rest.front() == '[') {
            // An item ends at the first ']' followed by the end, '.' or '[' (keys may hold brackets),
            // as field paths are read.
            std::size_t close = 1;
            while (close < rest.size() &&
                   !(rest[close] == ']' && (close + 1 == rest.size() || rest[close + 1] == '.' || rest[close + 1] == '['))) {
                ++close;
            }
            AddStep(key, rest.substr(1, close - 1));
            rest.remove_prefix(std::min(close + 1, rest.size()));
            continue;
        }
        const std::size_t end = std::min(rest.find('.'), rest.find('['));
        AddStep(key, rest.substr(0, end));
        rest.remove_prefix(std::min(end, rest.size()));
    }
    return key;
}

void FieldLines::Forget(const std::string& key) {
    lines_.erase(key);
    const std::string inside = key + StepSeparator;
    auto from = lines_.lower_bound(inside);
    auto to = from;
    while (to != lines_.end() && to->first.starts_with(inside)) ++to;
    lines_.erase(from, to);
}

void FieldLines::Record(std::string_view fieldPath, const Json& value, const JsonDocument& document) {
    const std::string key = KeyOf(fieldPath);
    if (key.empty()) return;
    Forget(key);
    const int line = document.LineOf(value);
    if (line <= 0) return;
    lines_[key] = line;
    RecordInside(key, value, line, document);
}

void FieldLines::RecordInside(const std::string& key, const Json& value, int line, const JsonDocument& document) {
    const auto visit = [&](const std::string& step, const Json& inner) {
        const int innerLine = document.LineOf(inner);
        if (innerLine <= 0) return;
        std::string innerKey = key;
        AddStep(innerKey, step);
        // A value on its container's line adds nothing the container's line does not say, and a
        // list of numbers would otherwise cost an entry per number.
        if (innerLine != line) lines_[innerKey] = innerLine;
        if (inner.is_structured()) RecordInside(innerKey, inner, innerLine, document);
    };
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) visit(it.key(), it.value());
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) visit(std::to_string(i), value[i]);
    }
}

std::optional<int> FieldLines::Find(std::string_view fieldPath) const {
    std::string key = KeyOf(fieldPath);
    while (!key.empty()) {
        if (const auto found = lines_.find(key); found != lines_.end()) return found->second;
        const std::size_t last = key.rfind(StepSeparator);
        key.resize(last == std::string::npos ? 0 : last);
    }
    return std::nullopt;
}

}  // namespace engine
