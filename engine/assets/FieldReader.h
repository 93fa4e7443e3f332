#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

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
    void ReadFields(const nlohmann::json& object, const FieldList& fields, const std::string& prefix);
    // One value into one field.
    void ReadValue(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);

    // The described field `name` of a list, or null.
    static const FieldList::Entry* FindEntry(const FieldList& fields, std::string_view name);
    // Whole numbers, also written as 3.0; nullopt for anything else or out of the 64-bit range.
    static std::optional<std::int64_t> WholeNumber(const nlohmann::json& value);

private:
    class MapKey;

    void Error(const nlohmann::json& at, const std::string& fieldPath, std::string message);
    void ReadInt(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadFloat(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    bool ReadNumbers(const nlohmann::json& value, std::size_t count, float* out, const std::string& fieldPath,
                     const char* shape);
    void ReadColor(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadLayerMask(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadEnum(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadReference(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadList(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadMap(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadMapEntry(const nlohmann::json& at, FieldHandle field, MapKey& key, const nlohmann::json& item,
                      const std::string& fieldPath);
    void ReadRecord(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadEvent(const nlohmann::json& value, FieldHandle field, const std::string& fieldPath);
    void ReadListener(const nlohmann::json& value, BoundListener& listener, const std::string& fieldPath);

    const JsonDocument& document_;
    LoadReport& report_;
    ReferenceResolver& references_;
    std::string objectPath_;
};

}  // namespace engine
