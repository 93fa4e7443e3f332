#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Json.h"

namespace engine {

class JsonDocument;

// The lines one object's fields were written on, values inside lists and records included, so
// that a problem with one entry deep in a list ("_waves[2].enemies[0].count") names the line of
// that entry and not the line of the list.
class FieldLines {
public:
    // Records the line of `value`, written for the described field path `fieldPath` ("speed",
    // "waypoints[0]", "_waves"), and of the values inside it. What was recorded under that path
    // before (an inner prefab's override replaced by an outer one) is forgotten.
    void Record(std::string_view fieldPath, const Json& value, const JsonDocument& document);

    // The line of the field path ("_pools[5].initialObjectCount", "bodyParts[head]"), else of the
    // nearest value around it that was recorded; none when not even its top-level field was.
    std::optional<int> Find(std::string_view fieldPath) const;

    bool Empty() const { return lines_.empty(); }

private:
    // The path as its steps, one per field name, list index or map key, so that "a[b].c",
    // "a.b.c" and "a[b][c]" all name the same value.
    static std::string KeyOf(std::string_view fieldPath);
    void RecordInside(const std::string& key, const Json& value, int line, const JsonDocument& document);
    void Forget(const std::string& key);

    std::map<std::string, int, std::less<>> lines_;
};

}  // namespace engine
