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
#include "engine/core/LayerIndex.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace engine {

class Fields;
class ConstFields;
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
    Layer,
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
    // Plain values: whether two are the same (dumps leave out values that equal their default).
    bool (*equals)(const void* a, const void* b) = nullptr;
    // Re-points every reference held in the value; null for kinds that hold none.
    void (*remap)(void* value, const RefRemapper& remapper) = nullptr;

    // Int and Enum values are read and written as 64-bit integers whatever their width.
    std::int64_t (*getInt)(const void* value) = nullptr;
    void (*setInt)(void* value, std::int64_t number) = nullptr;
    double (*getFloat)(const void* value) = nullptr;
    void (*setFloat)(void* value, double number) = nullptr;

    const EnumInfo* (*enumInfo)() = nullptr;

    // References: the reference itself (to read its target), setting its target, whether an object
    // may be stored in it, and the name of the type it holds.
    const RefBase& (*reference)(const void* value) = nullptr;
    void (*setTarget)(void* value, const Object* target) = nullptr;
    bool (*accepts)(const Object& target) = nullptr;
    std::string_view targetName;

    // Lists and maps.
    const FieldType* (*element)() = nullptr;  // list element or map value
    const FieldType* (*key)() = nullptr;      // map key
    std::size_t (*size)(const void* container) = nullptr;
    void (*resize)(void* list, std::size_t count) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    const void* (*item)(const void* list, std::size_t index) = nullptr;
    void (*clear)(void* map) = nullptr;
    // Adds (or finds) the entry for a key and returns its value.
    void* (*emplace)(void* map, const void* key) = nullptr;
    void (*forEach)(const void* map, const std::function<void(const void* key, const void* value)>& visit) = nullptr;

    // Records describe their own fields: a write visit and a read visit of the one description.
    void (*describe)(void* value, Fields& fields) = nullptr;
    void (*describeConst)(const void* value, ConstFields& fields) = nullptr;
};

struct FieldHandle {
    void* value = nullptr;
    const FieldType* type = nullptr;
};

// A field seen by a read visit: its value can be read, not changed.
struct ConstFieldHandle {
    const void* value = nullptr;
    const FieldType* type = nullptr;

    ConstFieldHandle() = default;
    ConstFieldHandle(const void* v, const FieldType* t) : value(v), type(t) {}
    ConstFieldHandle(FieldHandle field) : value(field.value), type(field.type) {}
};

template <class T>
struct FieldTraits;

template <class T>
const FieldType& FieldTypeOf();

// A class describes its editor-set fields once, and the description is visited in two directions:
// a write visit (loading, copying into, re-pointing) sees the fields as values to change, a read
// visit (copying from, dumping, checking, inspecting) sees them const, on a const object.
//
//   // GridBox.h, in the class:
//   ENGINE_FIELDS;
//   // GridBox.cpp:
//   ENGINE_DESCRIBE(GridBox, self, fields) { fields("slot", self.slot)("_highlight", self._highlight); }
//
// `self` is the object (const in a read visit), `fields` the visitor. A description only names
// fields: it never changes the object (a read visit could not compile if it did).

// What both visits share: `fields("name", member)` hands the visitor a handle to the member.
template <class Self, class Handle, bool ReadOnly>
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    Self& operator()(std::string_view name, T& value) {
        static_assert(ReadOnly || !std::is_const_v<T>, "a write visit describes members it may change");
        Visit(name, Handle{&value, &FieldTypeOf<T>()});
        return static_cast<Self&>(*this);
    }

    virtual void Visit(std::string_view name, Handle field) = 0;
};

// The write visit.
class Fields : public FieldVisitor<Fields, FieldHandle, false> {};

// The read visit.
class ConstFields : public FieldVisitor<ConstFields, ConstFieldHandle, true> {};

// In a class: declares its description and the two visits made from it. The body is written once,
// in the source file, with ENGINE_DESCRIBE.
#define ENGINE_FIELDS                                    \
    void Describe(::engine::Fields& visitor);            \
    void Describe(::engine::ConstFields& visitor) const; \
    template <class Self, class Visitor>                 \
    static void DescribeFields(Self& self, Visitor& fields)

// The two visits, each handing the object (const in the read visit) to the one description.
#define ENGINE_DETAIL_VISITS(Scope)                                                    \
    void Scope Describe(::engine::Fields& visitor) { DescribeFields(*this, visitor); } \
    void Scope Describe(::engine::ConstFields& visitor) const { DescribeFields(*this, visitor); }

// In a source file: the body of the description declared with ENGINE_FIELDS. A derived class
// describes its base first with self.Base::Describe(fields).
#define ENGINE_DESCRIBE(Class, self, fields) \
    ENGINE_DETAIL_VISITS(Class::)            \
    template <class Self, class Visitor>     \
    void Class::DescribeFields(Self& self, Visitor& fields)

// In a class, for types described in their header: ENGINE_INLINE_FIELDS(self, fields) { ... }
#define ENGINE_INLINE_FIELDS(self, fields) \
    ENGINE_DETAIL_VISITS()                 \
    template <class Self, class Visitor>   \
    static void DescribeFields(Self& self, Visitor& fields)

// Collects the described fields of a value, in order: FieldList for changing them, ConstFieldList
// for reading them.
template <class Visitor, class Handle>
class CollectedFields final : public Visitor {
public:
    struct Entry {
        std::string_view name;
        Handle field;
    };
    void Visit(std::string_view name, Handle field) override { entries.push_back({name, field}); }
    std::vector<Entry> entries;
};
using FieldList = CollectedFields<Fields, FieldHandle>;
using ConstFieldList = CollectedFields<ConstFields, ConstFieldHandle>;

template <class T>
concept DescribedRecord = requires(T& value, const T& constValue, Fields& fields, ConstFields& constFields) {
    value.Describe(fields);
    constValue.Describe(constFields);
};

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
bool Equal(const void* a, const void* b) {
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}
template <class T>
FieldType Plain(FieldKind kind, std::string_view name) {
    FieldType type = MakeFieldType(kind, name);
    type.copy = &CopyAssign<T>;
    type.equals = &Equal<T>;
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

template <>
struct FieldTraits<LayerIndex> {
    static FieldType Make() {
        FieldType type = detail::Plain<LayerIndex>(FieldKind::Layer, "layer");
        type.getInt = [](const void* v) -> std::int64_t { return static_cast<const LayerIndex*>(v)->value; };
        type.setInt = [](void* v, std::int64_t n) { static_cast<LayerIndex*>(v)->value = static_cast<int>(n); };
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
        type.reference = [](const void* v) -> const RefBase& { return *static_cast<const Ref<T>*>(v); };
        type.setTarget = [](void* v, const Object* target) { static_cast<Ref<T>*>(v)->RefBase::Reset(target); };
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
        type.item = [](const void* v, std::size_t index) -> const void* {
            return &(*static_cast<const std::vector<T>*>(v))[index];
        };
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
        type.forEach = [](const void* v, const std::function<void(const void*, const void*)>& visit) {
            for (const auto& [key, value] : *static_cast<const Map*>(v)) visit(&key, &value);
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

// Copies every described field of `from` onto the same field of `to` (two descriptions of one type).
void CopyFields(const ConstFieldList& from, const FieldList& to);
// Re-points every reference held in the described fields.
void RemapFields(const FieldList& fields, const RefRemapper& remapper);
// Every reference held in a value, however deep (lists, maps, records, bound listeners).
void ForEachReference(ConstFieldHandle field, const std::function<void(const RefBase&)>& visit);

// Copies the described fields of a value (a record, a component, a data asset) onto another of the
// same type. Only described fields are copied: runtime state keeps its constructor value.
template <class T>
void CopyRecord(T& destination, const T& source) {
    ConstFieldList from;
    source.Describe(from);
    FieldList to;
    destination.Describe(to);
    CopyFields(from, to);
}

// The same for a component's header (a behaviour's enabled flag), described apart from its fields.
template <class T>
void CopyHeader(T& destination, const T& source) {
    ConstFieldList from;
    source.DescribeHeader(from);
    FieldList to;
    destination.DescribeHeader(to);
    CopyFields(from, to);
}

template <class T>
void RemapRecord(T& value, const RefRemapper& remapper) {
    FieldList fields;
    value.Describe(fields);
    RemapFields(fields, remapper);
}

template <DescribedRecord T>
    requires(!std::is_base_of_v<Object, T>)
struct FieldTraits<T> {
    static FieldType Make() {
        FieldType type = MakeFieldType(FieldKind::Record, ShortTypeName(typeid(T)));
        type.describe = [](void* value, Fields& fields) { static_cast<T*>(value)->Describe(fields); };
        type.describeConst = [](const void* value, ConstFields& fields) {
            static_cast<const T*>(value)->Describe(fields);
        };
        type.copy = [](void* destination, const void* source) {
            CopyRecord(*static_cast<T*>(destination), *static_cast<const T*>(source));
        };
        type.remap = [](void* value, const RefRemapper& remapper) { RemapRecord(*static_cast<T*>(value), remapper); };
        return type;
    }
};

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<std::remove_cv_t<T>>::Make();
    return type;
}

}  // namespace engine
