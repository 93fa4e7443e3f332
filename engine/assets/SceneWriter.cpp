/*
 * Turns live object trees into JSON in two passes. The first gives every live object its in-file
 * path, and the second walks the same trees to write objects, components and fields, looking in
 * that table whenever a value refers to another object. Each field is written by the kind in its
 * type description, and lists, maps and records come back to the same value writer for their
 * parts. Trouble with a value or a name does not stop the write: it adds a line to the problem
 * list, which is not cleared between writes of one writer.
 */
#include "engine/assets/SceneWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/log/Log.h"

namespace engine {

using json = Json;

namespace {

// Packs a handle into one number for the path table: the slot in the upper 32 bits, the generation
// in the lower. Slot 3 with generation 2 gives 3 * 2^32 + 2 = 12884901890. The slot is widened
// before the shift so that its bits are not lost.
std::uint64_t Key(const Object& object) {
    const ObjectHandle handle = object.Handle();
    return (std::uint64_t{handle.slot} << 32) | handle.generation;
}

// Floats are written in their shortest spelling ("0.1", not "0.10000000149011612"), which reads
// back as the same float.
json FloatJson(double value) {
    // JSON has no NaN or infinity. Nothing is reported here, as the field's path is not known;
    // WriteValue does that.
    if (!std::isfinite(value)) return nullptr;
    if (value == 0.0) value = 0.0;  // no "-0.0" in files
    const auto narrow = static_cast<float>(value);
    // A double that no float equals is kept as it is: the float's digits would read back as a
    // different number.
    if (static_cast<double>(narrow) != value) return value;
    char buffer[48];
    // The digits go back through strtod because the JSON library prints doubles: 0.1f arrives as
    // 0.10000000149011612, is spelled "0.1" and leaves as the double nearest 0.1, which prints as
    // 0.1. The buffer has no terminating zero, hence the string.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), narrow);
    if (error != std::errc()) return value;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

json Floats(std::initializer_list<float> values) {
    json list = json::array();
    for (const float value : values) list.push_back(FloatJson(value));
    return list;
}

// Tells whether a channel is exactly one of the 256 steps two hex digits can hold. 0.2 gives step
// 51, and 51 / 255 is the same float, so it passes; 0.5 gives 128, and 128 / 255 is about 0.502,
// so it fails.
bool IsHexChannel(float channel) {
    // Written as a negated range test so that NaN fails too, before it can reach lround.
    if (!(channel >= 0.0f && channel <= 1.0f)) return false;
    const long step = std::lround(channel * 255.0f);
    return static_cast<float>(step) / 255.0f == channel;
}

// The hex form is used when all four channels survive it unchanged. One that does not turns the
// whole colour into a list of four floats, so no precision is lost.
json ColorJson(const Color& color) {
    if (!IsHexChannel(color.r) || !IsHexChannel(color.g) || !IsHexChannel(color.b) || !IsHexChannel(color.a)) {
        return Floats({color.r, color.g, color.b, color.a});
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    auto append = [&text](float channel) {
        // IsHexChannel has already held the channel to 0..1, so the step is 0..255 and both digit
        // indexes stay within 0..15. Step 51 gives 3 and 3, hence "33".
        const long step = std::lround(channel * 255.0f);
        text += digits[step / 16];
        text += digits[step % 16];
    };
    append(color.r);
    append(color.g);
    append(color.b);
    // Full alpha is left out: opaque red is "#ff0000", and red with alpha 0.2 is "#ff000033".
    if (color.a != 1.0f) append(color.a);
    return text;
}

// The list holds pointers to values, so the described value has to outlive it. A temporary lasts
// until the end of the full expression, which is why defaults are described right inside the call
// that compares them.
template <class T>
ConstFieldList Described(const T& value) {
    ConstFieldList fields;
    value.Describe(fields);
    return fields;
}

// Index and WriteObject both take their children from here, so the objects that get a path are the
// same ones that get written.
std::vector<SceneObject*> LiveChildren(const SceneObject& object) {
    std::vector<SceneObject*> children;
    for (const Transform* child : object.transform().children()) {
        if (!child->sceneObject().IsDestroyed()) children.push_back(&child->sceneObject());
    }
    return children;
}

}  // namespace

SceneWriter::SceneWriter(const AssetDatabase* database) : database_(database) {}

// Relies on objectPath_ naming the object being written. A full line looks like "Board/Cell:
// Spawner.waves[2].count: not a finite number; written as null".
void SceneWriter::Problem(const std::string& fieldPath, const std::string& message) {
    problems_.push_back(objectPath_ + ": " + (fieldPath.empty() ? std::string() : fieldPath + ": ") + message);
}

json SceneWriter::Write(const Scene& scene, std::string_view sceneName) {
    std::vector<SceneObject*> roots;
    for (SceneObject* root : scene.Roots()) {
        if (!root->IsDestroyed()) roots.push_back(root);
    }
    return Write(roots, sceneName);
}

json SceneWriter::Write(const std::vector<SceneObject*>& roots, std::string_view sceneName) {
    prefabForm_ = false;
    paths_.clear();
    // Every root is indexed before the first is written, so a reference from an early root to a
    // later one finds its path. Paths of an earlier write are dropped first, or references could
    // name objects that are not in this file.
    for (const SceneObject* root : roots) Index(*root, ObjectPath::SegmentFor(*root, roots));
    json objects = json::array();
    // This path is for problem messages and is built from plain names; references use the segments
    // stored by Index.
    for (const SceneObject* root : roots) objects.push_back(WriteObject(*root, root->name()));
    return json{{"scene", std::string(sceneName)}, {"objects", std::move(objects)}};
}

json SceneWriter::WritePrefab(const SceneObject& root) {
    prefabForm_ = true;
    paths_.clear();
    // The root gets an empty path, so a reference to it is written "#", and one to a child with
    // the segment Cell is "#Cell", without the root's name.
    Index(root, {});
    return WriteObject(root, root.name());
}

// Fills the path table depth first. Each segment is worked out against the live siblings, the same
// set that is written, so destroyed objects have no part in it.
void SceneWriter::Index(const SceneObject& object, const std::string& path) {
    paths_[Key(object)] = path;
    const std::vector<SceneObject*> children = LiveChildren(object);
    for (const SceneObject* child : children) {
        const std::string segment = ObjectPath::SegmentFor(*child, children);
        Index(*child, path.empty() ? segment : path + "/" + segment);
    }
}

json SceneWriter::WriteObject(const SceneObject& object, const std::string& objectPath) {
    // Set before anything below can report a problem. The recursion into the children overwrites
    // it, so the object's own parts have to be written before them.
    objectPath_ = objectPath;
    json written = WriteChanged(Described(object), Described(SceneObject::Header{}), {});
    written["name"] = object.name();  // every object names itself, even when the name is a default
    // An unusable name is reported but still written, so the output shows the object as it is.
    if (object.name().empty() || !ObjectPath::IsUsableName(object.name())) {
        Problem({}, "the name '" + object.name() + "' cannot be read back (names are not empty and have no '/' or ':')");
    }
    // Compared with a fresh Transform::Local, so an object at the default placement gets no
    // "transform" member.
    json placement = WriteChanged(Described(object.transform()), Described(Transform::Local{}), "transform");
    if (!placement.empty()) written["transform"] = std::move(placement);
    json components = json::array();
    for (const auto& component : object.components()) {
        // The transform is also in the component list, but it has its own member, written above.
        if (component.get() == &object.transform() || component->IsDestroyed()) continue;
        components.push_back(WriteComponent(*component, objectPath));
    }
    if (!components.empty()) written["components"] = std::move(components);
    json children = json::array();
    for (const SceneObject* child : LiveChildren(object)) {
        children.push_back(WriteObject(*child, objectPath + "/" + child->name()));
    }
    if (!children.empty()) written["children"] = std::move(children);
    return written;
}

// The header is cut down to what differs from its defaults, while the described fields are all
// written, default or not.
json SceneWriter::WriteComponent(const Component& component, const std::string& objectPath) {
    objectPath_ = objectPath;
    const std::string& typeName = component.GetType().name;
    if (!ObjectPath::FindComponentType(typeName)) Problem(typeName, "the type is not registered, so it cannot be read back");
    ConstFieldList header;
    component.DescribeHeader(header);
    ConstFieldList defaults;
    component.DescribeHeaderDefaults(defaults);
    json written = WriteChanged(header, defaults, typeName);
    written["component"] = typeName;
    // Has to come before Describe, so that whatever a component updates in this hook is in its
    // fields when they are read.
    component.OnBeforeFieldsRead();
    ConstFieldList fields;
    component.Describe(fields);
    json values = json::object();
    for (const ConstFieldList::Entry& entry : fields.entries) {
        values[std::string(entry.name)] = WriteValue(entry.field, typeName + "." + std::string(entry.name));
    }
    if (!values.empty()) written["fields"] = std::move(values);
    return written;
}

// Pairs fields with defaults by position, so both lists must come from the same description in the
// same order. A field with no default at its position, or whose type has no equality test, is
// written.
json SceneWriter::WriteChanged(const ConstFieldList& fields, const ConstFieldList& defaults, const std::string& fieldPath) {
    json written = json::object();
    for (std::size_t i = 0; i < fields.entries.size(); ++i) {
        const ConstFieldList::Entry& entry = fields.entries[i];
        const ConstFieldList::Entry* fallback = i < defaults.entries.size() ? &defaults.entries[i] : nullptr;
        const FieldType& type = *entry.field.type;
        if (fallback && type.equals && type.equals(entry.field.value, fallback->field.value)) continue;
        const std::string name(entry.name);
        written[name] = WriteValue(entry.field, fieldPath.empty() ? name : fieldPath + "." + name);
    }
    return written;
}

// Calls itself for nested values, and fieldPath grows on the way: "waves", then "waves[2]", then
// "waves[2].count". The path serves problem messages and does not affect the JSON.
json SceneWriter::WriteValue(ConstFieldHandle field, const std::string& fieldPath) {
    const FieldType& type = *field.type;
    switch (type.kind) {
        case FieldKind::Bool: return type.getInt(field.value) != 0;
        case FieldKind::Int: return type.getInt(field.value);
        case FieldKind::Float: {
            const double value = type.getFloat(field.value);
            // FloatJson turns such a value into null silently, so the problem has to be recorded
            // here.
            if (!std::isfinite(value)) Problem(fieldPath, "not a finite number; written as null");
            return FloatJson(value);
        }
        case FieldKind::String: return *static_cast<const std::string*>(field.value);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const glm::vec2*>(field.value);
            return Floats({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const glm::vec3*>(field.value);
            return Floats({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const glm::vec4*>(field.value);
            return Floats({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            // Rotations go into the file as three Euler angles in degrees, not as the four
            // quaternion components.
            const glm::vec3 degrees = EulerFromQuat(*static_cast<const glm::quat*>(field.value));
            return Floats({degrees.x, degrees.y, degrees.z});
        }
        case FieldKind::Color: return ColorJson(*static_cast<const Color*>(field.value));
        case FieldKind::LayerMask: {
            // A mask becomes a list of layer names, empty when no bit is set. One set bit without
            // a name turns the whole mask into a number: bits 0 and 2 with layer 2 unnamed give 5,
            // even though layer 0 has a name.
            const std::uint32_t bits = static_cast<const LayerMask*>(field.value)->value;
            json names = json::array();
            for (int layer = 0; layer < Layers::Count; ++layer) {
                if (!((bits >> layer) & 1u)) continue;
                if (Layers::Name(layer).empty()) return bits;  // an unnamed layer: only the bits can say it
                names.push_back(Layers::Name(layer));
            }
            return names;
        }
        case FieldKind::Layer: {
            const int layer = static_cast<int>(type.getInt(field.value));
            // The range is checked before the name is looked up. A layer that is out of range or
            // unnamed is written as its number.
            const std::string& name = layer >= 0 && layer < Layers::Count ? Layers::Name(layer) : std::string();
            return name.empty() ? json(layer) : json(name);
        }
        case FieldKind::Enum: {
            const std::int64_t value = type.getInt(field.value);
            const std::string_view name = type.enumInfo()->NameOf(static_cast<int>(value));
            // The number is kept so that the value is not lost, but unlike an unnamed layer it
            // counts as a problem.
            if (name.empty()) {
                Problem(fieldPath, std::to_string(value) + " has no name in " + type.enumInfo()->TypeName());
                return value;
            }
            return std::string(name);
        }
        case FieldKind::Reference: return WriteReference(type.reference(field.value).GetObject(), fieldPath);
        case FieldKind::List: {
            json list = json::array();
            const FieldType* element = type.element();
            const std::size_t size = type.size(field.value);
            for (std::size_t i = 0; i < size; ++i) {
                list.push_back(WriteValue({type.item(field.value, i), element}, fieldPath + "[" + std::to_string(i) + "]"));
            }
            return list;
        }
        case FieldKind::Map: return WriteMap(field, fieldPath);
        case FieldKind::Record: {
            ConstFieldList fields;
            type.describeConst(field.value, fields);
            json record = json::object();
            for (const ConstFieldList::Entry& entry : fields.entries) {
                record[std::string(entry.name)] = WriteValue(entry.field, fieldPath + "." + std::string(entry.name));
            }
            return record;
        }
        case FieldKind::Event: return WriteEvent(field, fieldPath);
    }
    // Reached when the kind matches none of the cases above.
    return nullptr;
}

json SceneWriter::WriteMap(ConstFieldHandle field, const std::string& fieldPath) {
    const FieldType& type = *field.type;
    const FieldType& keyType = *type.key();
    const FieldType* valueType = type.element();
    // These kinds of key can be spelled as text, so the map becomes a JSON object. Other maps
    // become a list of pairs: a float key 0.5 gives {"key": 0.5, "value": ...}.
    const bool objectForm = keyType.kind == FieldKind::String || keyType.kind == FieldKind::Enum ||
                            keyType.kind == FieldKind::Int || keyType.kind == FieldKind::Bool ||
                            keyType.kind == FieldKind::Reference;
    json written = objectForm ? json::object() : json::array();
    // Maps keyed by references iterate in handle order, which depends on what was made and removed
    // before: their entries are written in the order of the keys' written paths instead, so that
    // two runs ending in the same scene dump the same text.
    std::vector<std::pair<std::string, json>> byPath;
    type.forEach(field.value, [&](const void* key, const void* value) {
        // Stays null when the key cannot be written: an enum value without a name, a float that is
        // not finite, a reference that is empty or cannot be named, or a kind with no case below.
        json keyJson;
        switch (keyType.kind) {
            case FieldKind::String: keyJson = *static_cast<const std::string*>(key); break;
            case FieldKind::Enum: {
                const std::string_view name = keyType.enumInfo()->NameOf(static_cast<int>(keyType.getInt(key)));
                if (!name.empty()) keyJson = std::string(name);
                break;
            }
            // JSON member names are strings, so the key 7 becomes "7".
            case FieldKind::Int: keyJson = std::to_string(keyType.getInt(key)); break;
            case FieldKind::Bool: keyJson = keyType.getInt(key) != 0 ? "true" : "false"; break;
            case FieldKind::Float: keyJson = FloatJson(keyType.getFloat(key)); break;
            case FieldKind::Reference:
                keyJson = WriteReference(keyType.reference(key).GetObject(), fieldPath + "[key]");
                break;
            default: break;
        }
        if (keyJson.is_null()) {
            Problem(fieldPath, "an entry whose key cannot be written was left out");
            // Leaves the lambda for this entry; the remaining entries are still written.
            return;
        }
        // A float key is not a string, so its JSON text stands in for it in the path, as in
        // "[0.5]".
        const std::string keyText = keyJson.is_string() ? keyJson.get<std::string>() : keyJson.dump();
        json item = WriteValue({value, valueType}, fieldPath + "[" + keyText + "]");
        if (keyType.kind == FieldKind::Reference) {
            byPath.emplace_back(keyText, std::move(item));
        } else if (objectForm) {
            written[keyText] = std::move(item);
        } else {
            written.push_back({{"key", std::move(keyJson)}, {"value", std::move(item)}});
        }
    });
    // The order is that of plain string comparison, so "#Cell10" comes before "#Cell2".
    std::stable_sort(byPath.begin(), byPath.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (auto& [keyText, item] : byPath) written[keyText] = std::move(item);
    return written;
}

json SceneWriter::WriteEvent(ConstFieldHandle field, const std::string& fieldPath) {
    const FieldType& type = *field.type;
    json listeners = json::array();
    const std::size_t size = type.size(field.value);
    for (std::size_t i = 0; i < size; ++i) {
        const auto& listener = *static_cast<const BoundListener*>(type.item(field.value, i));
        const std::string path = fieldPath + "[" + std::to_string(i) + "]";
        // A listener whose target cannot be written stays in the list with a null target, so the
        // others keep their positions.
        json written{{"target", WriteReference(listener.target.GetObject(), path + ".target")}, {"method", listener.method}};
        // The case numbers must follow the order of the variant's alternatives, because std::get
        // throws when the type is not the one held. Index 0 writes no "argument" member.
        switch (listener.argument.index()) {
            case 1: written["argument"] = std::get<bool>(listener.argument); break;
            case 2: written["argument"] = std::get<int>(listener.argument); break;
            case 3: written["argument"] = FloatJson(std::get<float>(listener.argument)); break;
            case 4: written["argument"] = std::get<std::string>(listener.argument); break;
            case 5: written["argument"] = WriteReference(std::get<RefBase>(listener.argument).GetObject(), path + ".argument"); break;
            default: break;
        }
        listeners.push_back(std::move(written));
    }
    return listeners;
}

// Gives "#path" for an object and "#path:selector" for a component, which is looked up through the
// object it sits on. An empty result means the target was not indexed or has no selector, and
// WriteReference then tries the next form.
std::optional<std::string> SceneWriter::NameInFile(const Object& target) const {
    const SceneObject* object = dynamic_cast<const SceneObject*>(&target);
    const auto* component = dynamic_cast<const Component*>(&target);
    if (component) object = &component->sceneObject();
    if (!object) return std::nullopt;
    const auto found = paths_.find(Key(*object));
    if (found == paths_.end()) return std::nullopt;
    std::string text = "#" + found->second;
    if (component) {
        const std::string selector = ObjectPath::ComponentSelectorFor(*component);
        if (selector.empty()) return std::nullopt;
        text += ":" + selector;
    }
    return text;
}

// Names a target inside a loaded prefab by the prefab's file, as in "prefabs/board.json#Row/Cell".
// Needs the database, and gives nothing for objects that are not templates.
std::optional<std::string> SceneWriter::NameInTemplate(const Object& target) const {
    if (!database_) return std::nullopt;
    const SceneObject* object = dynamic_cast<const SceneObject*>(&target);
    const auto* component = dynamic_cast<const Component*>(&target);
    if (component) object = &component->sceneObject();
    if (!object || !object->IsTemplate()) return std::nullopt;
    // The path from the template's root, which the database knows by its file.
    std::string inner;
    const SceneObject* current = object;
    // Climbs to the root, putting each segment in front: "Cell", then "Row/Cell". The root's own
    // segment is not added, since the file's path stands for it; a reference to the root itself
    // has no "#" part.
    while (const Transform* parent = current->transform().parent()) {
        const std::string segment = ObjectPath::SegmentFor(*current, LiveChildren(parent->sceneObject()));
        inner = inner.empty() ? segment : segment + "/" + inner;
        current = &parent->sceneObject();
    }
    const std::string file = database_->PathOf(*current);
    if (file.empty()) return std::nullopt;
    std::string text = file;
    if (!inner.empty()) text += "#" + inner;
    if (component) {
        const std::string selector = ObjectPath::ComponentSelectorFor(*component);
        if (selector.empty()) return std::nullopt;
        text += ":" + selector;
    }
    return text;
}

// The in-file name is tried first, so when a prefab's own template is written, references inside
// it stay "#..." and do not point back at its file. An empty reference is a plain null, not a
// problem.
json SceneWriter::WriteReference(const Object* target, const std::string& fieldPath) {
    if (!target) return nullptr;
    if (std::optional<std::string> name = NameInFile(*target)) return *name;
    if (std::optional<std::string> name = NameInTemplate(*target)) return *name;
    if (const auto* asset = dynamic_cast<const DataAsset*>(target); asset && !asset->assetPath().empty()) {
        return asset->assetPath();
    }
    // From here on the reference is lost; the type of the target just decides the wording of the
    // problem.
    std::string what = "something";
    if (const auto* object = dynamic_cast<const SceneObject*>(target)) what = "the object '" + object->name() + "'";
    if (const auto* component = dynamic_cast<const Component*>(target)) {
        what = "a " + component->GetType().name + " on '" + component->sceneObject().name() + "'";
    }
    if (dynamic_cast<const DataAsset*>(target)) what = "a data asset made in code";
    Problem(fieldPath, "refers to " + what + ", which is neither written here nor loaded from a file; written as null");
    return nullptr;
}

namespace {

// Objects one member a line; lists of plain values on one line while they are short, so that
// vectors and colours read as [1, 2, 3].
void WriteText(const json& value, int indent, std::string& out) {
    // By default dump throws on text that is not valid UTF-8; the replace handler keeps one bad
    // name from stopping the whole output.
    const auto plain = [](const json& item) { return item.dump(-1, ' ', false, json::error_handler_t::replace); };
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    // Empty objects and lists pass both branches and are written by the last line as "{}" or "[]".
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t index = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++index) {
            out += inner + plain(json(it.key())) + ": ";
            WriteText(it.value(), indent + 2, out);
            out += index + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
        return;
    }
    if (value.is_array() && !value.empty()) {
        const bool scalars = std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_primitive(); });
        std::string line = plain(value);
        // The limit counts the compact text, without the indent or the added spaces: [1,2,3]
        // counts as 7 characters but takes 9 when written.
        if (scalars && line.size() <= 80) {
            // nlohmann writes [1,2]; a space after each comma reads better.
            std::string spaced = "[";
            for (std::size_t i = 0; i < value.size(); ++i) spaced += (i ? ", " : "") + plain(value[i]);
            out += spaced + "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += inner;
            WriteText(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
        return;
    }
    out += plain(value);
}

}  // namespace

std::string SceneWriter::ToText(const json& document) {
    std::string text;
    WriteText(document, 0, text);
    return text + "\n";
}

bool SceneWriter::Dump(const Scene& scene, const AssetDatabase* database, const std::filesystem::path& file,
                       std::string& error) {
    SceneWriter writer(database);
    const json written = writer.Write(scene);
    // Problems do not fail the dump: the file is still written, and the result tells just whether
    // writing it worked.
    for (const std::string& problem : writer.problems()) Log::Warning("Scene dump: " + problem);
    // Opened after the JSON is built, because opening empties an existing file. Binary mode keeps
    // "\n" as one byte on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToText(written);
    // Pushes buffered text out so that a late write error shows in the check below. A failed open
    // shows there too, as writing to an unopened stream does nothing.
    out.flush();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
