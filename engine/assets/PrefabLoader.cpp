/*
 * Builds objects from a parsed prefab or scene document in the database's template scene,
 * reporting problems and carrying on. BuildEntry makes the tree, sets names, tags and transforms
 * at once, and queues component fields and overrides. ApplyFields and then ApplyOverrides read the
 * queues once the tree stands and references_ knows its roots, so a value may refer to an object
 * written further down. BuildScene runs both passes; after BuildPrefabTree the caller has to run
 * ApplyPrefabValues. The queues point into the document, which must outlive them.
 */
#include "engine/assets/PrefabLoader.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/ClosestNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/World.h"

namespace engine {

using json = Json;

namespace {

// "; did you mean 'MeshRenderer'?" for a misspelt component name, empty when nothing is close.
std::string ComponentHint(const std::string& typeName) {
    // Offers component types alone, so that a data asset type is not suggested where it could not
    // be used.
    std::vector<std::string> components;
    for (const TypeInfo* type : TypeRegistry::All())
        if (type->category == TypeCategory::Component) components.push_back(type->name);
    const std::string hint = ClosestNames::Hint(typeName, components);
    return hint.empty() ? std::string() : "; " + hint;
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* known : keys) {
        if (key == known) return true;
    }
    return false;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Goes into messages. BuildEntry tests the keys one by one and lists them again for its hint, so a
// new key has to be added in all three places.
constexpr const char* ObjectKeys = "name, tag, layer, active, transform, components, children, prefab, overrides";

}  // namespace

PrefabLoader::PrefabLoader(AssetDatabase& database, const JsonDocument& document, LoadReport& report)
    : database_(database), document_(document), report_(report), references_(database, report) {}

// `at` must be a value of this document to get a line. `cause` is the place of the problem this
// one follows from, which lets LoadReport fold it there; empty means it stands for itself.
void PrefabLoader::Error(const json& at, const std::string& objectPath, const std::string& field, std::string message,
                         const std::string& cause) {
    report_.Add({document_.file(), document_.LineOf(at), objectPath, field, std::move(message), cause,
                 AssetError::Because(cause)});
}

// Null when the document's top value is not an object. Component fields and overrides are still
// unread on return. `onRoot` gets the root once it has its name, before the components and
// children written in the file are added.
SceneObject* PrefabLoader::BuildPrefabTree(std::string_view defaultName, const std::function<void(SceneObject&)>& onRoot) {
    SceneObject* root = BuildEntry(document_.root(), nullptr, {}, defaultName, &onRoot);
    if (root) references_.SetRoot(*root);
    return root;
}

// Fields go first, so an override that names a component added in the same entry wins over that
// component's own "fields".
void PrefabLoader::ApplyPrefabValues() {
    ApplyFields();
    ApplyOverrides();
}

// Entries that are not objects are reported and left out of the result, and the others still load.
// A value that is not a list gives an empty result.
std::vector<SceneObject*> PrefabLoader::BuildScene(const json& objects, SceneObject& holder) {
    std::vector<SceneObject*> roots;
    if (!objects.is_array()) {
        Error(objects, {}, "objects", "expected a list of objects, got " + DescribeJsonValue(objects));
        return roots;
    }
    for (const json& entry : objects) {
        if (SceneObject* root = BuildEntry(entry, &holder.transform(), {}, {}, nullptr)) roots.push_back(root);
    }
    // The roots have to be known before any field is read, since references in a scene start with
    // a root's name.
    references_.SetRoots(roots);
    ApplyFields();
    ApplyOverrides();
    return roots;
}

// Makes the object and gives it its name; the rest of the entry is left to BuildEntry. `base` is
// set to the prefab copied, and stays null both for a plain object and for a prefab that could not
// be used. The object returned exists in either case, so the caller need not check for null.
SceneObject* PrefabLoader::MakeObject(const json& entry, Transform* parent, const std::string& parentPath,
                                      std::string_view defaultName, SceneObject*& base) {
    Scene& templates = database_.world().templates();
    SceneObject* object = nullptr;
    base = nullptr;
    const auto prefab = entry.find("prefab");
    if (prefab != entry.end()) {
        std::string why;
        std::string cause;
        // Normalize puts its reason in `why` when it refuses a path. A value that is not a string
        // skips it and gets its reason on the next line.
        const auto path = prefab->is_string() ? AssetPath::Normalize(prefab->get<std::string>(), why) : std::nullopt;
        if (!prefab->is_string()) why = "expected the path of a prefab file, got " + DescribeJsonValue(*prefab);
        if (path) {
            const AssetDatabase::Lookup found = database_.FindForInstance(*path, report_);
            if (found.asset) {
                base = found.asset->prefab;
            } else {
                why = found.error;
                // Carries the place of the problem in the prefab's file, so that this failure is
                // folded under it and not shown as a separate one.
                cause = found.cause;
            }
        }
        if (base) {
            object = &templates.Instantiate(*base, parent);
        } else {
            // The object has no path yet, so the problem is put at its parent's.
            Error(*prefab, parentPath, "prefab", why, cause);
            // A stand-in keeps the rest of the entry checkable; what it lacks follows from the cause.
            object = &templates.CreateObject(defaultName.empty() ? std::string("Object") : std::string(defaultName), parent);
            database_.RememberStandIn(*object, cause);
        }
    } else {
        object = &templates.CreateObject(defaultName.empty() ? std::string("Object") : std::string(defaultName), parent);
    }

    const auto name = entry.find("name");
    if (name != entry.end()) {
        if (!name->is_string() || name->get<std::string>().empty()) {
            // After a bad name the object keeps its default or prefab name, and building goes on.
            Error(*name, parentPath, "name", "expected a name, got " + DescribeJsonValue(*name));
        } else if (!ObjectPath::IsUsableName(name->get<std::string>())) {
            Error(*name, parentPath, "name", "the name " + Quote(name->get<std::string>()) +
                                                 " must not contain '/' or ':', which references use");
        } else {
            SetProperty(*object, "name", *name, parentPath, "name");
        }
    } else if (defaultName.empty() && prefab == entry.end()) {
        // A prefab's root can fall back on the default name and an instance on its prefab's name.
        // A plain object below them has neither.
        Error(entry, parentPath, "name", "an object needs a \"name\"");
    }
    return object;
}

// Builds one object and, by recursion, the objects below it. Null means that the entry was not an
// object; every other problem is reported and the object kept. Paths grow on the way down: parent
// "Board" and name "Row0" give "Board/Row0".
SceneObject* PrefabLoader::BuildEntry(const json& entry, Transform* parent, const std::string& parentPath,
                                      std::string_view defaultName, const std::function<void(SceneObject&)>* onRoot) {
    if (!entry.is_object()) {
        Error(entry, parentPath, {}, "expected an object (" + std::string(ObjectKeys) + "), got " + DescribeJsonValue(entry));
        return nullptr;
    }
    SceneObject* base = nullptr;
    SceneObject* object = MakeObject(entry, parent, parentPath, defaultName, base);
    const bool isInstance = base != nullptr;
    // Uses the object's name and not the entry's "name", which may be missing or refused.
    const std::string objectPath = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
    const int line = document_.LineOf(entry);
    // Must run before the loop below adds components and children: the copy is matched part for
    // part with its prefab, and additions would make the counts differ.
    if (isInstance) RememberCopy(*object, base, objectPath, line);
    database_.Remember(*object, {document_.file(), line, objectPath});
    if (onRoot) (*onRoot)(*object);

    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        if (IsOneOf(key, {"tag", "layer", "active"})) {
            SetProperty(*object, key, value, objectPath, key);
        } else if (key == "transform") {
            ReadTransform(value, *object, objectPath);
        } else if (key == "components") {
            BuildComponents(value, *object, objectPath);
        } else if (key == "children") {
            if (!value.is_array()) {
                Error(value, objectPath, "children", "expected a list of objects, got " + DescribeJsonValue(value));
                continue;
            }
            // No default name is passed down, so a child without a name or a prefab is reported.
            for (const json& child : value) BuildEntry(child, &object->transform(), objectPath, {}, nullptr);
        } else if (key == "overrides") {
            if (isInstance) {
                // Objects added by the overrides exist before any value is read, like the rest of
                // the tree, so that values anywhere in the file may name them.
                BuildAddedChildren(*object, value, objectPath);
                // Queued after the added children are built, so instances among them have queued
                // their overrides first and are overridden before this one.
                overrides_.push_back({*object, &value, objectPath});
            } else if (!entry.contains("prefab")) {
                // An entry whose prefab could not be used has the key but no base. Its overrides
                // are skipped without a message, as the prefab problem is reported already.
                Error(value, objectPath, "overrides", "overrides change a prefab instance, and this object has no \"prefab\"");
            }
        } else if (!IsOneOf(key, {"name", "prefab"})) {
            Error(value, objectPath, key,
                  "unknown key" +
                      ClosestNames::HintAfter(key, {"name", "tag", "layer", "active", "transform", "components", "children",
                                                    "prefab", "overrides"}) +
                      " (an object has: " + std::string(ObjectKeys) + ")");
        }
    }
    return object;
}

void PrefabLoader::ReadTransform(const json& value, SceneObject& object, const std::string& objectPath) {
    if (!value.is_object()) {
        Error(value, objectPath, "transform", "expected {\"position\", \"rotation\", \"scale\"}, got " + DescribeJsonValue(value));
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The prefixed name is for messages; the bare key picks the property.
        const std::string field = "transform." + it.key();
        if (!IsOneOf(it.key(), {"position", "rotation", "scale"})) {
            Error(it.value(), objectPath, field,
                  "unknown key" + ClosestNames::HintAfter(it.key(), {"position", "rotation", "scale"}) +
                      " (a transform has: position, rotation (Euler degrees), scale)");
            continue;
        }
        SetProperty(object, it.key(), it.value(), objectPath, field);
    }
}

// Runs before the value is read, so a refused name or tag leaves the old one in place. Properties
// without a rule here pass.
bool PrefabLoader::CheckProperty(std::string_view property, const json& value, const std::string& objectPath,
                                 const std::string& field) {
    // What the field's kind cannot say: names must work in paths, tags come from the project.
    if (property == "name") {
        if (!value.is_string() || value.get<std::string>().empty() || !ObjectPath::IsUsableName(value.get<std::string>())) {
            Error(value, objectPath, field, "expected a name without '/' or ':', got " + DescribeJsonValue(value));
            return false;
        }
    } else if (property == "tag") {
        if (!value.is_string()) {
            Error(value, objectPath, field, "expected a tag name, got " + DescribeJsonValue(value));
            return false;
        }
        const ProjectSettings& project = database_.project();
        if (!project.HasTag(value.get<std::string>())) {
            Error(value, objectPath, field, "unknown tag " + Quote(value.get<std::string>()) + " (the project has: " +
                                                Join(project.tags) + ")");
            return false;
        }
    }
    return true;
}

// Looks in the object's header first and then in its transform, so entries and overrides share one
// way of setting a property. False means that something was reported.
bool PrefabLoader::SetProperty(SceneObject& object, std::string_view property, const json& value,
                               const std::string& objectPath, const std::string& field) {
    // The object's header (name, tag, layer, active) and its transform's fields (position, rotation,
    // scale), read through their descriptions.
    FieldList header;
    object.Describe(header);
    const FieldList::Entry* entry = FieldReader::FindEntry(header, property);
    if (!entry) {
        FieldList placement;
        object.transform().Describe(placement);
        entry = FieldReader::FindEntry(placement, property);
        if (entry) {
            // The entry points into `placement`, so it has to be used while that list is in scope.
            const bool read = ReadProperty(entry->field, value, objectPath, field);
            object.transform().OnFieldsWritten();
            return read;
        }
        Error(value, objectPath, field,
              "unknown property" +
                  ClosestNames::HintAfter(property, {"name", "tag", "layer", "active", "position", "rotation", "scale"}) +
                  " (an object has: name, tag, layer, active, position, rotation, scale)");
        return false;
    }
    if (!CheckProperty(property, value, objectPath, field)) return false;
    const bool read = ReadProperty(entry->field, value, objectPath, field);
    object.OnHeaderWritten();
    return read;
}

// Judges the read by the report: if the revision was 4 before and is 5 after, something was wrong
// with the value. The revision is compared and not the count, because a repeated problem leaves
// the count as it was.
bool PrefabLoader::ReadProperty(FieldHandle target, const json& value, const std::string& objectPath,
                                const std::string& field) {
    const std::size_t before = report_.Revision();
    FieldReader reader(document_, report_, references_, objectPath);
    reader.ReadValue(value, target, field);
    return report_.Revision() == before;
}

// The flag is looked up in the component's header, and a component whose header has no "enabled"
// entry is reported. `field` is the name shown in messages.
bool PrefabLoader::SetEnabled(Component& component, const json& value, const std::string& objectPath,
                              const std::string& typeName, const std::string& field) {
    FieldList header;
    component.DescribeHeader(header);
    const FieldList::Entry* entry = FieldReader::FindEntry(header, "enabled");
    if (!entry) {
        Error(value, objectPath, field, typeName + " has no enabled flag: it is not a behaviour");
        return false;
    }
    const bool read = ReadProperty(entry->field, value, objectPath, field);
    component.OnHeaderWritten();
    return read;
}

void PrefabLoader::BuildComponents(const json& list, SceneObject& object, const std::string& objectPath) {
    if (!list.is_array()) {
        Error(list, objectPath, "components", "expected a list of components, got " + DescribeJsonValue(list));
        return;
    }
    for (const json& entry : list) BuildComponent(entry, object, objectPath);
}

// Checks the type step by step, each failure with a message of its own, then makes the component.
// "enabled" is set at once, while "fields" waits in the queue, since its values may refer to
// objects that are not built yet.
void PrefabLoader::BuildComponent(const json& entry, SceneObject& object, const std::string& objectPath) {
    if (!entry.is_object()) {
        Error(entry, objectPath, "components", "expected {\"component\": \"TypeName\", \"fields\": {...}}, got " +
                                                   DescribeJsonValue(entry));
        return;
    }
    const auto typeKey = entry.find("component");
    if (typeKey == entry.end() || !typeKey->is_string()) {
        Error(entry, objectPath, "component", "a component needs \"component\": the name of its type");
        return;
    }
    const std::string typeName = typeKey->get<std::string>();
    // Tested ahead of the registry so that the message can point to the key that does set the
    // transform.
    if (typeName == "Transform") {
        Error(*typeKey, objectPath, typeName, "every object has its transform: set it with \"transform\" on the object");
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->category != TypeCategory::Component) {
        // The field is left empty here because the name is not a component type; later messages
        // use it as the field.
        Error(*typeKey, objectPath, {},
              type && type->category == TypeCategory::DataAsset
                  ? Quote(typeName) + " is a data asset type, not a component: give it a file of its own"
                  : "unknown component type " + Quote(typeName) + ComponentHint(typeName));
        return;
    }
    if (!type->create) {
        Error(*typeKey, objectPath, typeName, "this type cannot be made from data (it is abstract or has no default constructor)");
        return;
    }
    Component* component = nullptr;
    // A constructor that throws is reported like any other problem, so the remaining components
    // and objects still load.
    try {
        component = &object.AddComponent(*type);
    } catch (const std::exception& error) {
        Error(*typeKey, objectPath, typeName, std::string("could not be made: ") + error.what());
        return;
    }
    database_.Remember(*component, {document_.file(), document_.LineOf(entry), objectPath});

    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        if (key == "enabled") {
            SetEnabled(*component, value, objectPath, typeName, typeName + ".enabled");
        } else if (key == "fields") {
            // Keeps the address of the value inside the document, not a copy. A value that is not
            // an object is queued too and goes to ReadFields as it is.
            fields_.push_back({*component, &value, objectPath, typeName});
            if (value.is_object()) {
                for (auto field = value.begin(); field != value.end(); ++field) {
                    // Records where each field was written, so that a problem found later in its
                    // value can be reported at that line.
                    database_.RememberField(*component, field.key(), field.value(), document_);
                }
            }
        } else if (key != "component") {
            Error(value, objectPath, typeName,
                  "unknown key " + Quote(key) + ClosestNames::HintAfter(key, {"component", "enabled", "fields"}) +
                      " (a component has: component, enabled, fields)");
        }
    }
}

// Each component is described afresh, read, and told once after all its fields are written.
// Emptying the queue at the end keeps a second call from writing the values again.
void PrefabLoader::ApplyFields() {
    for (const PendingFields& pending : fields_) {
        Component* component = pending.component.Get();
        // An entry whose component can no longer be reached is skipped.
        if (!component) continue;
        FieldList fields;
        component->Describe(fields);
        FieldReader reader(document_, report_, references_, pending.objectPath);
        reader.ReadFields(*pending.fields, fields, pending.typeName);
        component->OnFieldsWritten();
    }
    fields_.clear();
}

// If a prefab's instance sets a field to 2 and the instance around it sets the same field to 3,
// the outer entry comes later in the queue and 3 stays.
void PrefabLoader::ApplyOverrides() {
    // Entries are listed children first, so an outer instance's overrides win over inner ones.
    for (const PendingOverrides& pending : overrides_) {
        SceneObject* instance = pending.instance.Get();
        if (!instance) continue;
        const json& overrides = *pending.overrides;
        if (!overrides.is_object()) {
            Error(overrides, pending.objectPath, "overrides",
                  "expected an object of \"Path:Component.field\": value, got " + DescribeJsonValue(overrides));
            continue;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            if (IsChildrenOverride(it.key())) continue;  // built with the tree
            ApplyOverride(*instance, it.key(), it.value(), pending.objectPath);
        }
    }
    overrides_.clear();
}

// "Row0/Cell2:GridBox[1].size" splits at the first ':' into the object path "Row0/Cell2" and the
// rest, then at the first '.' into the selector "GridBox[1]" and the field path "size". Later dots
// stay in the field path. Without a dot, as in ":tag", the rest is a property of the object.
void PrefabLoader::ApplyOverride(SceneObject& instance, const std::string& key, const json& value,
                                 const std::string& instancePath) {
    const auto colon = key.find(':');
    if (colon == std::string::npos) {
        Error(value, instancePath, key,
              "an override is written \"Path/To/Object:Component.field\" or \"Path/To/Object:property\" "
              "(\":Component.field\" for the instance itself)");
        return;
    }
    const std::string objectPart = key.substr(0, colon);
    const std::string rest = key.substr(colon + 1);
    std::string why;
    // An empty object part gives the instance itself. The search starts below the instance, so its
    // own name is not part of the key.
    SceneObject* target = ObjectPath::Find(instance, objectPart, why);
    if (!target) {
        Error(value, instancePath, key, "the override names nothing: " + why);
        return;
    }
    const std::string targetPath = objectPart.empty() ? instancePath : instancePath + "/" + objectPart;
    const auto dot = rest.find('.');
    if (dot == std::string::npos) {
        SetProperty(*target, rest, value, targetPath, rest);
        return;
    }
    const std::string componentSpec = rest.substr(0, dot);
    const std::string fieldPath = rest.substr(dot + 1);
    Component* component = ObjectPath::FindComponent(*target, componentSpec, why);
    if (!component) {
        Error(value, targetPath, rest, "the override names nothing: " + why);
        return;
    }
    FieldList fields;
    component->Describe(fields);
    // A component's own field called "enabled" comes before the header flag of that name.
    if (fieldPath == "enabled" && !FieldReader::FindEntry(fields, "enabled")) {
        SetEnabled(*component, value, targetPath, componentSpec, rest);
        return;
    }
    FieldReader reader(document_, report_, references_, targetPath);
    // When the path leads to no field, nothing is written and the component is not told of a
    // change.
    if (const std::optional<FieldHandle> field = reader.FindField(fields, fieldPath, componentSpec, value)) {
        reader.ReadValue(value, *field, rest);
        // A problem found later in what the override wrote is then reported at the override.
        database_.RememberField(*component, fieldPath, value, document_);
        component->OnFieldsWritten();
    }
}

// True for ":children" and "Row0:children". In "Row0:Box.children" the part after the colon is
// longer, so that is an ordinary field override.
bool PrefabLoader::IsChildrenOverride(std::string_view key) {
    const auto colon = key.find(':');
    return colon != std::string_view::npos && key.substr(colon + 1) == "children";
}

// Handles the ":children" keys while the tree is being built; ApplyOverrides skips the same keys
// later, so a target that is not found is reported once, here.
void PrefabLoader::BuildAddedChildren(SceneObject& instance, const json& overrides, const std::string& instancePath) {
    if (!overrides.is_object()) return;  // reported with the other overrides
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (!IsChildrenOverride(it.key())) continue;
        // IsChildrenOverride has made sure that there is a colon. "Row0:children" gives "Row0",
        // and ":children" gives the empty path of the instance itself.
        const std::string objectPart = it.key().substr(0, it.key().find(':'));
        std::string why;
        SceneObject* target = ObjectPath::Find(instance, objectPart, why);
        if (!target) {
            Error(it.value(), instancePath, it.key(), "the override names nothing: " + why);
            continue;
        }
        const std::string targetPath = objectPart.empty() ? instancePath : instancePath + "/" + objectPart;
        AddChildren(*target, it.value(), targetPath, it.key());
    }
}

void PrefabLoader::AddChildren(SceneObject& parent, const json& entries, const std::string& parentPath,
                               const std::string& field) {
    if (!entries.is_array()) {
        Error(entries, parentPath, field, "expected a list of objects to add, got " + DescribeJsonValue(entries));
        return;
    }
    std::vector<std::string> names;
    // Taken before anything is added, so the children copied from the prefab are among the names
    // to avoid.
    for (const Transform* child : parent.transform().children()) names.push_back(child->sceneObject().name());
    for (const json& entry : entries) {
        SceneObject* added = BuildEntry(entry, &parent.transform(), parentPath, {}, nullptr);
        if (!added) continue;
        // A second child of the same name would leave the new one unreachable by its plain name.
        if (std::find(names.begin(), names.end(), added->name()) != names.end()) {
            // The clash is reported, but the child stays in the tree so that the rest of the file
            // can still be checked.
            Error(entry, parentPath, field,
                  Quote(parent.name()) + " already has a child named " + Quote(added->name()) +
                      ": an added child needs a name of its own");
        }
        // Added names join the list, so two new children with the same name clash with each other
        // as well.
        names.push_back(added->name());
    }
}

// Walks the copy and its prefab side by side and records the instance's line as the place of every
// part. With a null `base` the places are still recorded, but no origins.
void PrefabLoader::RememberCopy(SceneObject& copy, const SceneObject* base, const std::string& objectPath, int line) {
    database_.Remember(copy, {document_.file(), line, objectPath});
    // A copy is made part for part: the n-th component and child of the copy come from the n-th of
    // the prefab, which tells where a value the copy keeps was written.
    if (base && base->components().size() != copy.components().size()) base = nullptr;
    // Differing component counts have dropped `base` by now, which protects the index into its
    // components and also ends the matching for everything below this object.
    for (std::size_t i = 0; i < copy.components().size(); ++i) {
        const Component& component = *copy.components()[i];
        database_.Remember(component, {document_.file(), line, objectPath});
        if (base) database_.RememberOrigin(component, *base->components()[i]);
    }
    const std::vector<Transform*>& children = copy.transform().children();
    if (base && base->transform().children().size() != children.size()) base = nullptr;
    // A differing number of children drops `base` here alone, so this object's components keep
    // their origins while the objects below get none.
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject& object = children[i]->sceneObject();
        const SceneObject* from = base ? &base->transform().children()[i]->sceneObject() : nullptr;
        RememberCopy(object, from, objectPath + "/" + object.name(), line);
    }
}

}  // namespace engine
