#include "engine/core/Fields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

std::string_view ShortTypeName(const std::type_info& type) {
    // Demangled once per type and kept for the life of the program.
    static std::map<std::type_index, std::string> names;
    auto found = names.find(type);
    if (found != names.end()) return found->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto lastColon = name.rfind("::");
    if (lastColon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(lastColon + 2);
    return names.emplace(type, std::move(name)).first->second;
}

void CopyRecord(void* destination, const void* source, void (*describe)(void*, Fields&)) {
    FieldList from;
    FieldList to;
    describe(const_cast<void*>(source), from);  // describing only reads the source
    describe(destination, to);
    for (std::size_t i = 0; i < from.entries.size() && i < to.entries.size(); ++i) {
        const FieldType& type = *from.entries[i].field.type;
        if (type.copy) type.copy(to.entries[i].field.value, from.entries[i].field.value);
    }
}

void RemapRecord(void* value, const RefRemapper& remapper, void (*describe)(void*, Fields&)) {
    FieldList fields;
    describe(value, fields);
    for (const FieldList::Entry& entry : fields.entries) {
        if (entry.field.type->remap) entry.field.type->remap(entry.field.value, remapper);
    }
}

}  // namespace engine
