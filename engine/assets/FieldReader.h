#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Json.h"

#include "engine/core/Fields.h"

namespace engine {

class JsonDocument;
class LoadReport;
class ReferenceResolver;
struct BoundListener;

// Reads JSON values into described fields, reporting every value that does not fit with its file,
// line, object and field, and carrying on with the next one.
class FieldReader {
public:
    FieldReader(const JsonDocument& document, LoadReport& report, ReferenceResolver& references,
                std::string objectPath);

    // The members of a JSON object into the fields with the same names. `prefix` starts the field
    // paths of messages ("GridBox" -> "GridBox.slot").
    void ReadFields(const Json& object, const FieldList& fields, const std::string& prefix);
    // One value into one field.
    void ReadValue(const Json& value, FieldHandle field, const std::string& fieldPath);

    // The field a path names below described fields, for overrides: "speed", "waves[2].count",
    // "prices[Vehicle_1]" (a map entry, added when missing). Reports and returns nullopt when the
    // path names nothing. `at` is the value the path is used for, for the line of messages.
    std::optional<FieldHandle> FindField(const FieldList& fields, std::string_view path, const std::string& prefix,
                                         const Json& at);

    // The described field `name` of a list, or null.
    static const FieldList::Entry* FindEntry(const FieldList& fields, std::string_view name);
    static const ConstFieldList::Entry* FindEntry(const ConstFieldList& fields, std::string_view name);
    // Whole numbers, also written as 3.0; nullopt for anything else or out of the 64-bit range.
    static std::optional<std::int64_t> WholeNumber(const Json& value);

private:
    class MapKey;

    // `cause`: where the problem lies that this one only follows from, if any.
    void Error(const Json& at, const std::string& fieldPath, std::string message, const std::string& cause = {});
    void ReadInt(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadFloat(const Json& value, FieldHandle field, const std::string& fieldPath);
    bool ReadNumbers(const Json& value, std::size_t count, float* out, const std::string& fieldPath,
                     const char* shape);
    void ReadColor(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadLayerMask(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadLayer(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadEnum(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadReference(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadList(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadMap(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadMapEntry(const Json& at, FieldHandle field, MapKey& key, const Json& item,
                      const std::string& fieldPath);
    void ReadRecord(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadEvent(const Json& value, FieldHandle field, const std::string& fieldPath);
    void ReadListener(const Json& value, BoundListener& listener, const std::string& fieldPath);

    const JsonDocument& document_;
    LoadReport& report_;
    ReferenceResolver& references_;
    std::string objectPath_;
};

}  // namespace engine
