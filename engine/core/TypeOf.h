#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A type that describes fields has both visits: one written in the form before the read visit
// existed (a lone `void Describe(Fields&)`) would be read as having no fields at all, so copies
// and dumps would silently drop them.
template <class T>
concept DescribesBothWays = requires { static_cast<void (T::*)(ConstFields&) const>(&T::Describe); };

// The type record of T, made on first use. Registering the type gives it the name data uses.
template <class T>
TypeInfo& TypeInfoOf() {
    static_assert(DescribesBothWays<T>,
                  "describe fields with ENGINE_FIELDS and ENGINE_DESCRIBE (see docs/engine.md, Describing fields)");
    static TypeInfo info = [] {
        TypeInfo made;
        made.name = std::string(ShortTypeName(typeid(T)));
        if constexpr (std::is_base_of_v<Component, T>) made.category = TypeCategory::Component;
        if constexpr (std::is_base_of_v<DataAsset, T>) made.category = TypeCategory::DataAsset;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            made.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        }
        made.isInstance = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        return made;
    }();
    return info;
}

template <class T>
bool RegisterType(std::string_view name) {
    TypeInfo& info = TypeInfoOf<T>();
    info.name = std::string(name);
    TypeRegistry::Add(info);
    return true;
}

// Makes a method callable from data (for instance by a bound event listener).
template <class T>
void RegisterMethod(std::string_view name, void (T::*method)()) {
    TypeInfoOf<T>().methods.push_back(
        {std::string(name), 0, [method](Object& target, const BoundArgument&) { (static_cast<T&>(target).*method)(); }});
}
template <class T, class Arg>
void RegisterMethod(std::string_view name, void (T::*method)(Arg)) {
    using Plain = std::remove_cvref_t<Arg>;
    constexpr std::size_t index = std::is_same_v<Plain, bool>          ? 1
                                  : std::is_same_v<Plain, int>         ? 2
                                  : std::is_same_v<Plain, float>       ? 3
                                  : std::is_same_v<Plain, std::string> ? 4
                                                                       : 5;
    TypeInfoOf<T>().methods.push_back({std::string(name), index, [method](Object& target, const BoundArgument& argument) {
                                           if constexpr (index == 5) {
                                               using Pointee = std::remove_pointer_t<Plain>;
                                               const auto* ref = std::get_if<RefBase>(&argument);
                                               Object* object = ref ? ref->GetObject() : nullptr;
                                               (static_cast<T&>(target).*method)(dynamic_cast<Pointee*>(object));
                                           } else {
                                               const auto* value = std::get_if<index>(&argument);
                                               (static_cast<T&>(target).*method)(value ? *value : Plain{});
                                           }
                                       }});
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers a component, data asset or record type under its own name, in its source file:
//   ENGINE_REGISTER_TYPE(GridBox)
#define ENGINE_REGISTER_TYPE(Type) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineTypeRegistered_, __LINE__) = ::engine::RegisterType<Type>(#Type)
