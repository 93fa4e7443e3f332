/*
 * Keeps one process-wide map from type names to type records, and finds data-callable methods by
 * name. The map stores bare pointers, so a record must outlive its entry.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// Built on first call, so registrations made during static initialisation find it ready in
// whatever order source files initialise.
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

// The pointer leads into `methods`; adding a method later may invalidate it.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    const auto found = std::find_if(methods.begin(), methods.end(),
                                    [&](const MethodInfo& method) { return method.name == methodName; });
    return found == methods.end() ? nullptr : &*found;
}

// A later type with the same name replaces the earlier one.
void TypeRegistry::Add(TypeInfo& type) { Registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto& registry = Registry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Registry()) all.push_back(type);
    return all;
}

const MethodInfo* TypeRegistry::FindMethodFor(const Object& object, const TypeInfo* ownType, std::string_view name) {
    if (ownType) {
        if (const MethodInfo* method = ownType->FindMethod(name)) return method;
    }
    for (const auto& [typeName, type] : Registry()) {
        // Candidates come in name order, so among several matching bases the alphabetically first
        // wins, not the nearest.
        if (type == ownType || !type->isInstance || !type->isInstance(object)) continue;
        if (const MethodInfo* method = type->FindMethod(name)) return method;
    }
    return nullptr;
}

}  // namespace engine
