#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Fields;

// A fixed argument of a data-bound event listener.
using BoundArgument = std::variant<std::monostate, bool, int, float, std::string, RefBase>;

// A method that data may call on a component, for instance from a bound event listener.
struct MethodInfo {
    std::string name;
    // Which kind of fixed argument the method takes; monostate for none.
    std::size_t argumentIndex = 0;
    std::function<void(Object&, const BoundArgument&)> invoke;
};

enum class TypeCategory { Component, DataAsset, Other };

// What the engine knows of a registered or used class: its name, how to make a fresh one and which
// methods data may call.
class TypeInfo {
public:
    std::string name;
    TypeCategory category = TypeCategory::Other;
    std::function<std::unique_ptr<Object>()> create;
    // Tests whether an object is of this type (or derives from it).
    std::function<bool(const Object&)> isInstance;
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view methodName) const;
};

// Name-to-type lookup for everything that data can name.
class TypeRegistry {
public:
    static void Add(TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // A data-callable method of the object: its own type's first, then those of the registered
    // types it derives from, so methods registered on a base class serve its subclasses too.
    static const MethodInfo* FindMethodFor(const Object& object, const TypeInfo* ownType, std::string_view name);
};

}  // namespace engine
