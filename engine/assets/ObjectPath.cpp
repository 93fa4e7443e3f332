/*
 * Turns reference text into objects and components, and back. Parse splits a reference into file,
 * object path and component; Find or FindAmong walks the object path, and FindComponent picks the
 * component. Both directions share SplitIndex and WithIndex, so the lookups read back what
 * SegmentFor and ComponentSelectorFor write. Indexes start at 0 and count children or roots of the
 * same name, or components that are instances of the named type.
 */
#include "engine/assets/ObjectPath.h"

#include <charconv>

#include "engine/core/ClosestNames.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeOf.h"

namespace engine {

namespace {

// The name is a view into the text that was split, so that text must outlive the segment.
struct Segment {
    std::string_view name;
    std::size_t index = 0;
};

// "Cell[2]" -> {"Cell", 2}; a name without a trailing "[digits]" has index 0.
Segment SplitIndex(std::string_view text) {
    Segment segment{text, 0};
    if (text.size() < 3 || text.back() != ']') return segment;
    const auto open = text.rfind('[');
    // Demands at least one character between the brackets: for "x[]" open is 1, and 3 > 2 leaves
    // the text a plain name.
    if (open == std::string_view::npos || open + 2 > text.size() - 1) return segment;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    // Up to six digits cannot overflow the index; a longer run stays part of the name.
    if (digits.size() > 6) return segment;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must be used up to the last one, so "Cell[2a]" stays a plain name.
    if (error != std::errc() || end != digits.data() + digits.size()) return segment;
    return {text.substr(0, open), index};
}

// "Cell" with index 0 stays "Cell" and with 2 becomes "Cell[2]". An object really named "Cell[2]"
// becomes "Cell[2][0]", which SplitIndex cuts at the last bracket.
std::string WithIndex(std::string_view name, std::size_t index) {
    std::string text(name);
    // A name that itself ends in "[n]" gets an explicit index, so that it reads back as a name.
    if (index > 0 || SplitIndex(name).name.size() != name.size()) text += "[" + std::to_string(index) + "]";
    return text;
}

SceneObject* ChildNamed(const SceneObject& parent, const Segment& segment) {
    std::size_t seen = 0;
    for (const Transform* child : parent.transform().children()) {
        if (child->sceneObject().name() != segment.name) continue;
        // The count moves on for matching names alone: among Cell, Row, Cell, the segment
        // "Cell[1]" finds the third child.
        if (seen++ == segment.index) return &child->sceneObject();
    }
    return nullptr;
}

std::string Describe(const Segment& segment) { return WithIndex(segment.name, segment.index); }

// "; did you mean 'Cell0'?" among the children of an object, for a misspelt name in a path.
std::string ChildHint(const SceneObject& parent, std::string_view name) {
    std::vector<std::string> children;
    for (const Transform* child : parent.transform().children()) children.push_back(child->sceneObject().name());
    return ClosestNames::HintAfter(name, children);
}

}  // namespace

// '#' is looked for before ':', so "prefabs/board.json#Row0:GridRow" gives the file, then "Row0",
// then "GridRow". Empty text is refused because it names no file.
std::optional<ReferenceText> ObjectPath::Parse(std::string_view text, std::string& why) {
    ReferenceText parts;
    std::string_view inner;
    if (!text.empty() && text.front() == '#') {
        inner = text.substr(1);
    } else {
        const auto hash = text.find('#');
        const auto colon = text.find(':');
        if (hash != std::string_view::npos) {
            parts.file = std::string(text.substr(0, hash));
            inner = text.substr(hash + 1);
        } else if (colon != std::string_view::npos) {
            parts.file = std::string(text.substr(0, colon));
            // Keeps the colon so that the shared code below sees an empty object path:
            // "prefabs/lane.json:Lane" leaves ":Lane", a component on the root.
            inner = text.substr(colon);
        } else {
            parts.file = std::string(text);
        }
        if (parts.file.empty()) {
            why = "'" + std::string(text) + "' names no file";
            return std::nullopt;
        }
    }
    const auto colon = inner.find(':');
    parts.objectPath = std::string(inner.substr(0, colon));
    if (colon != std::string_view::npos) {
        parts.hasComponent = true;
        parts.component = std::string(inner.substr(colon + 1));
        if (parts.component.empty() || parts.component.find(':') != std::string::npos) {
            why = "'" + std::string(text) + "' is not a reference: write '#Path/To/Object:Component'";
            return std::nullopt;
        }
    }
    return parts;
}

SceneObject* ObjectPath::Find(SceneObject& root, std::string_view path, std::string& why) {
    SceneObject* current = &root;
    // The path walked so far goes into the message, so that it names the object whose child is
    // missing.
    std::string walked = root.name();
    while (!path.empty()) {
        const auto slash = path.find('/');
        const Segment segment = SplitIndex(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.name.empty()) {
            why = "an empty name in the path";
            return nullptr;
        }
        SceneObject* next = ChildNamed(*current, segment);
        if (!next) {
            why = "'" + walked + "' has no child '" + Describe(segment) + "'" + ChildHint(*current, segment.name);
            return nullptr;
        }
        current = next;
        walked += "/" + Describe(segment);
    }
    return current;
}

SceneObject* ObjectPath::FindAmong(const std::vector<SceneObject*>& roots, std::string_view path, std::string& why) {
    const auto slash = path.find('/');
    const Segment first = SplitIndex(path.substr(0, slash));
    if (first.name.empty()) {
        why = "a scene has several roots: name one, as in '#Camera' or '#Board/Row0'";
        return nullptr;
    }
    std::size_t seen = 0;
    for (SceneObject* root : roots) {
        // The name is compared first, so roots of other names do not advance the count.
        if (root->name() != first.name || seen++ != first.index) continue;
        return Find(*root, slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1), why);
    }
    std::vector<std::string> names;
    for (const SceneObject* root : roots) names.push_back(root->name());
    why = "the scene has no root object '" + Describe(first) + "'" + ClosestNames::HintAfter(first.name, names);
    return nullptr;
}

// Transform is answered before the registry is asked. A registered type of another category, such
// as a data asset, gives null.
const TypeInfo* ObjectPath::FindComponentType(std::string_view name) {
    if (name == "Transform") return &TypeInfoOf<Transform>();
    const TypeInfo* type = TypeRegistry::Find(name);
    return type && type->category == TypeCategory::Component ? type : nullptr;
}

Component* ObjectPath::FindComponent(const SceneObject& object, std::string_view selector, std::string& why) {
    const Segment segment = SplitIndex(selector);
    const TypeInfo* type = FindComponentType(segment.name);
    if (!type) {
        std::vector<std::string> components{"Transform"};
        for (const TypeInfo* known : TypeRegistry::All()) {
            if (known->category == TypeCategory::Component) components.push_back(known->name);
        }
        why = "unknown component type '" + std::string(segment.name) + "'" + ClosestNames::HintAfter(segment.name, components);
        return nullptr;
    }
    std::size_t seen = 0;
    for (const auto& component : object.components()) {
        // Instances of derived types match too, and the index counts them along with exact
        // matches.
        if (!type->isInstance(*component)) continue;
        if (seen++ == segment.index) return component.get();
    }
    why = "'" + object.name() + "' has no " + Describe(segment);
    return nullptr;
}

// Counts the same-named siblings ahead of the object, so the third "Cell" is written "Cell[2]".
// `siblings` must be in the order in which the lookup will meet them.
std::string ObjectPath::SegmentFor(const SceneObject& object, const std::vector<SceneObject*>& siblings) {
    std::size_t index = 0;
    for (const SceneObject* sibling : siblings) {
        if (sibling == &object) break;
        if (sibling->name() == object.name()) ++index;
    }
    return WithIndex(object.name(), index);
}

std::string ObjectPath::ComponentSelectorFor(const Component& component) {
    const std::string& name = component.GetType().name;
    const TypeInfo* type = FindComponentType(name);
    if (!type) return {};
    std::size_t index = 0;
    for (const auto& other : component.sceneObject().components()) {
        if (other.get() == &component) break;
        // Counts with the same isInstance test as FindComponent, so that the selector leads back
        // to this component.
        if (type->isInstance(*other)) ++index;
    }
    return WithIndex(name, index);
}

// '#' may stay in a name because Parse splits at the first one, and a trailing "[n]" is covered by
// WithIndex.
bool ObjectPath::IsUsableName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find(':') == std::string_view::npos;
}

}  // namespace engine
