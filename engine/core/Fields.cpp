/*
 * Works on described fields through their type-erased FieldType, without knowing the C++ types
 * behind them. Copying and re-pointing make one call per field and leave nested values to the
 * type's own functions, while ForEachReference walks down through nested values itself.
 */
#include "engine/core/Fields.h"

#include "engine/core/BindableEvent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

// The view stays valid as more names are added, because a std::map never moves its entries.
std::string_view ShortTypeName(const std::type_info& type) {
    // Demangled once per type and kept for the life of the program.
    static std::map<std::type_index, std::string> names;
    auto found = names.find(type);
    if (found != names.end()) return found->second;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto lastColon = name.rfind("::");
    // engine::Color becomes Color. Template names stay whole, since the last :: may lie inside the
    // arguments and cutting there would leave a stray bracket.
    if (lastColon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(lastColon + 2);
    return names.emplace(type, std::move(name)).first->second;
}

// Fields are paired by position, not by name, so both lists must come from the same description in
// the same order.
void CopyFields(const ConstFieldList& from, const FieldList& to) {
    for (std::size_t i = 0; i < from.entries.size() && i < to.entries.size(); ++i) {
        const FieldType& type = *from.entries[i].field.type;
        if (type.copy) type.copy(to.entries[i].field.value, from.entries[i].field.value);
    }
}

void RemapFields(const FieldList& fields, const RefRemapper& remapper) {
    for (const FieldList::Entry& entry : fields.entries) {
        if (entry.field.type->remap) entry.field.type->remap(entry.field.value, remapper);
    }
}

// Calls visit without testing whether the reference has a target, and once for each place that
// holds it, so a target held twice is reported twice.
void ForEachReference(ConstFieldHandle field, const std::function<void(const RefBase&)>& visit) {
    const FieldType& type = *field.type;
    switch (type.kind) {
        case FieldKind::Reference: visit(type.reference(field.value)); return;
        case FieldKind::List: {
            const std::size_t size = type.size(field.value);
            for (std::size_t i = 0; i < size; ++i) ForEachReference({type.item(field.value, i), type.element()}, visit);
            return;
        }
        case FieldKind::Map: {
            const FieldType* keyType = type.key();
            const FieldType* valueType = type.element();
            // Keys are walked as well as values, since either may be or contain a reference.
            type.forEach(field.value, [&](const void* key, const void* value) {
                ForEachReference({key, keyType}, visit);
                ForEachReference({value, valueType}, visit);
            });
            return;
        }
        case FieldKind::Record: {
            ConstFieldList fields;
            // The collected handles point into the record itself, so visit receives the original
            // references, not copies.
            type.describeConst(field.value, fields);
            for (const ConstFieldList::Entry& entry : fields.entries) ForEachReference(entry.field, visit);
            return;
        }
        case FieldKind::Event: {
            const std::size_t size = type.size(field.value);
            for (std::size_t i = 0; i < size; ++i) {
                // An event's items are bound listeners with no element type to recurse into, so
                // the target and a reference argument are visited directly.
                const auto& listener = *static_cast<const BoundListener*>(type.item(field.value, i));
                visit(listener.target);
                if (const auto* ref = std::get_if<RefBase>(&listener.argument)) visit(*ref);
            }
            return;
        }
        default: return;
    }
}

}  // namespace engine
