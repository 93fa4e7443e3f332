#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace engine {

class Fields;
struct FieldType;

// Re-points references while an object tree is copied: given a reference, answers what it should
// point at in the copy (itself when the target lies outside the copied tree).
using RefRemapper = std::function<void(RefBase&)>;

enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    LayerMask,
    Enum,
    Reference,
    List,
    Map,
    Record,
    Event,
};

// Type-erased description of one field type. Every editor-set field of a component, data asset or
// record is visited through one of these; cloning, loading, dumping and checking all walk them.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    std::string_view typeName;
    void (*copy)(void* destination, const void* source) = nullptr;
    // Re-points every reference held in the value; null for kinds that hold none.
    void (*remap)(void* value, const RefRemapper& remapper) = nullptr;

    // Int and Enum values are read and written as 64-bit integers whatever their width.
    std::int64_t (*getInt)(const void* value) = nullptr;
    void (*setInt)(void* value, std::int64_t number) = nullptr;
    double (*getFloat)(const void* value) = nullptr;
    void (*setFloat)(void* value, double number) = nullptr;

    const EnumInfo* (*enumInfo)() = nullptr;

    // References: whether an object may be stored in it, and the name of the type it holds.
    bool (*accepts)(const Object& target) = nullptr;
    std::string_view targetName;

    // Lists and maps.
    const FieldType* (*element)() = nullptr;  // list element or map value
    const FieldType* (*key)() = nullptr;      // map key
    std::size_t (*size)(const void* container) = nullptr;
    void (*resize)(void* list, std::size_t count) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    void (*clear)(void* map) = nullptr;
    // Adds (or finds) the entry for a key and returns its value.
    void* (*emplace)(void* map, const void* key) = nullptr;
    void (*forEach)(void* map, const std::function<void(const void* key, void* value)>& visit) = nullptr;

    // Records and bindable events describe their own fields.
    void (*describe)(void* value, Fields& fields) = nullptr;
};

struct FieldHandle {
    void* value = nullptr;
    const FieldType* type = nullptr;
};

template <class T>
struct FieldTraits;

template <class T>
const FieldType& FieldTypeOf();

// The visitor every reflected class describes its fields to:
//   void GridBox::Describe(Fields& f) { f("slot", slot); f("_highlight", _highlight); }
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    Fields& operator()(std::string_view name, T& value) {
        Visit(name, FieldHandle{&value, &FieldTypeOf<T>()});
        return *this;
    }

    virtual void Visit(std::string_view name, FieldHandle field) = 0;
};

// Collects the described fields of a value, in order.
class FieldList final : public Fields {
public:
    struct Entry {
        std::string_view name;
        FieldHandle field;
    };
    void Visit(std::string_view name, FieldHandle field) override { entries.push_back({name, field}); }
    std::vector<Entry> entries;
};

template <class T>
concept DescribedRecord = requires(T& value, Fields& fields) { value.Describe(fields); };

template <class T>
concept ReflectedEnum = std::is_enum_v<T> && requires(T value) {
    { EngineEnumInfo(value) } -> std::same_as<const EnumInfo&>;
};

inline FieldType MakeFieldType(FieldKind kind, std::string_view name) {
    FieldType type;
    type.kind = kind;
    type.typeName = name;
    return type;
}

namespace detail {
template <class T>
void CopyAssign(void* destination, const void* source) {
    *static_cast<T*>(destination) = *static_cast<const T*>(source);
}
template <class T>
FieldType Plain(FieldKind kind, std::string_view name) {
    FieldType type = MakeFieldType(kind, name);
    type.copy = &CopyAssign<T>;
    return type;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static FieldType Make() {
        FieldType type = detail::Plain<bool>(FieldKind::Bool, "bool");
        type.getInt = [](const void* v) -> std::int64_t { return *static_cast<const bool*>(v) ? 1 : 0; };
        type.setInt = [](void* v, std::int64_t n) { *static_cast<bool*>(v) = n != 0; };
        return type;
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldTraits<T> {
    static FieldType Make() {
        FieldType type = detail::Plain<T>(FieldKind::Int, std::is_signed_v<T> ? "int" : "unsigned int");
        type.getInt = [](const void* v) -> std::int64_t { return static_cast<std::int64_t>(*static_cast<const T*>(v)); };
        type.setInt = [](void* v, std::int64_t n) { *static_cast<T*>(v) = static_cast<T>(n); };
        return type;
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldTraits<T> {
    static FieldType Make() {
        FieldType type = detail::Plain<T>(FieldKind::Float, "float");
        type.getFloat = [](const void* v) -> double { return static_cast<double>(*static_cast<const T*>(v)); };
        type.setFloat = [](void* v, double n) { *static_cast<T*>(v) = static_cast<T>(n); };
        return type;
    }
};

template <>
struct FieldTraits<std::string> {
    static FieldType Make() { return detail::Plain<std::string>(FieldKind::String, "string"); }
};
template <>
struct FieldTraits<glm::vec2> {
    static FieldType Make() { return detail::Plain<glm::vec2>(FieldKind::Vector2, "vector2"); }
};
template <>
struct FieldTraits<glm::vec3> {
    static FieldType Make() { return detail::Plain<glm::vec3>(FieldKind::Vector3, "vector3"); }
};
template <>
struct FieldTraits<glm::vec4> {
    static FieldType Make() { return detail::Plain<glm::vec4>(FieldKind::Vector4, "vector4"); }
};
template <>
struct FieldTraits<glm::quat> {
    static FieldType Make() { return detail::Plain<glm::quat>(FieldKind::Quaternion, "rotation"); }
};
template <>
struct FieldTraits<Color> {
    static FieldType Make() { return detail::Plain<Color>(FieldKind::Color, "colour"); }
};
template <>
struct FieldTraits<LayerMask> {
    static FieldType Make() {
        FieldType type = detail::Plain<LayerMask>(FieldKind::LayerMask, "layer mask");
        type.getInt = [](const void* v) -> std::int64_t { return static_cast<const LayerMask*>(v)->value; };
        type.setInt = [](void* v, std::int64_t n) { static_cast<LayerMask*>(v)->value = static_cast<std::uint32_t>(n); };
        return type;
    }
};

template <ReflectedEnum T>
struct FieldTraits<T> {
    static FieldType Make() {
        FieldType type = detail::Plain<T>(FieldKind::Enum, EngineEnumInfo(T{}).TypeName());
        type.getInt = [](const void* v) -> std::int64_t { return static_cast<std::int64_t>(*static_cast<const T*>(v)); };
        type.setInt = [](void* v, std::int64_t n) { *static_cast<T*>(v) = static_cast<T>(n); };
        type.enumInfo = []() -> const EnumInfo* { return &EngineEnumInfo(T{}); };
        return type;
    }
};

std::string_view ShortTypeName(const std::type_info& type);

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Make() {
        FieldType type = detail::Plain<Ref<T>>(FieldKind::Reference, "reference");
        type.remap = [](void* v, const RefRemapper& remapper) { remapper(*static_cast<Ref<T>*>(v)); };
        type.accepts = [](const Object& target) { return dynamic_cast<const T*>(&target) != nullptr; };
        type.targetName = ShortTypeName(typeid(T));
        return type;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static FieldType Make() {
        FieldType type = MakeFieldType(FieldKind::List, "list");
        type.element = [] { return &FieldTypeOf<T>(); };
        type.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
        type.resize = [](void* v, std::size_t count) { static_cast<std::vector<T>*>(v)->resize(count); };
        type.at = [](void* v, std::size_t index) -> void* { return &(*static_cast<std::vector<T>*>(v))[index]; };
        type.copy = [](void* destination, const void* source) {
            auto& to = *static_cast<std::vector<T>*>(destination);
            const auto& from = *static_cast<const std::vector<T>*>(source);
            to.resize(from.size());
            const FieldType& element = FieldTypeOf<T>();
            for (std::size_t i = 0; i < from.size(); ++i) element.copy(&to[i], &from[i]);
        };
        if (FieldTypeOf<T>().remap) {
            type.remap = [](void* v, const RefRemapper& remapper) {
                const FieldType& element = FieldTypeOf<T>();
                for (T& item : *static_cast<std::vector<T>*>(v)) element.remap(&item, remapper);
            };
        }
        return type;
    }
};

template <class K, class V, class Compare>
struct FieldTraits<std::map<K, V, Compare>> {
    using Map = std::map<K, V, Compare>;
    static FieldType Make() {
        FieldType type = MakeFieldType(FieldKind::Map, "map");
        type.key = [] { return &FieldTypeOf<K>(); };
        type.element = [] { return &FieldTypeOf<V>(); };
        type.size = [](const void* v) { return static_cast<const Map*>(v)->size(); };
        type.clear = [](void* v) { static_cast<Map*>(v)->clear(); };
        type.emplace = [](void* v, const void* key) -> void* {
            return &(*static_cast<Map*>(v))[*static_cast<const K*>(key)];
        };
        type.forEach = [](void* v, const std::function<void(const void*, void*)>& visit) {
            for (auto& [key, value] : *static_cast<Map*>(v)) visit(&key, &value);
        };
        type.copy = [](void* destination, const void* source) {
            auto& to = *static_cast<Map*>(destination);
            to.clear();
            const FieldType& value = FieldTypeOf<V>();
            for (const auto& [key, item] : *static_cast<const Map*>(source)) value.copy(&to[key], &item);
        };
        if (FieldTypeOf<K>().remap || FieldTypeOf<V>().remap) {
            // Keys may be references too, so the map is rebuilt with re-pointed keys.
            type.remap = [](void* v, const RefRemapper& remapper) {
                auto& map = *static_cast<Map*>(v);
                Map rebuilt;
                const FieldType& keyType = FieldTypeOf<K>();
                const FieldType& valueType = FieldTypeOf<V>();
                for (auto& [key, value] : map) {
                    K newKey = key;
                    if (keyType.remap) keyType.remap(&newKey, remapper);
                    if (valueType.remap) valueType.remap(&value, remapper);
                    rebuilt.emplace(std::move(newKey), std::move(value));
                }
                map = std::move(rebuilt);
            };
        }
        return type;
    }
};

void CopyRecord(void* destination, const void* source, void (*describe)(void*, Fields&));
void RemapRecord(void* value, const RefRemapper& remapper, void (*describe)(void*, Fields&));

template <DescribedRecord T>
    requires(!std::is_base_of_v<Object, T>)
struct FieldTraits<T> {
    static void DescribeValue(void* value, Fields& fields) { static_cast<T*>(value)->Describe(fields); }
    static FieldType Make() {
        FieldType type = MakeFieldType(FieldKind::Record, ShortTypeName(typeid(T)));
        type.describe = &DescribeValue;
        // Only described fields are copied: runtime state starts from its constructor value.
        type.copy = [](void* destination, const void* source) { CopyRecord(destination, source, &DescribeValue); };
        type.remap = [](void* value, const RefRemapper& remapper) { RemapRecord(value, remapper, &DescribeValue); };
        return type;
    }
};

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<std::remove_cv_t<T>>::Make();
    return type;
}

}  // namespace engine
