/*
 * Draws three debug windows over the running game: the scene tree, the fields of the selected
 * object, and tabs for state, log and frame. The selection is held as a handle and resolved at
 * each use, so no object pointer is kept from frame to frame. Fields are shown through a const
 * read visit, and each widget records a change in an Edit. Only then does a second, writable visit
 * of the same description run, and Apply stores the value in the field at the same position. Build
 * has to run inside an open ImGui frame.
 */
#include "render/Inspector.h"

#include <cstdio>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include <imgui.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/World.h"
#include "render/LogHistory.h"

namespace render {

namespace {

using engine::FieldKind;

// Lists and records open at depths 0 to 3 only, which also ends the recursion for data that nests
// deeply.
constexpr int MaximumDepth = 4;
constexpr std::size_t MaximumListItems = 64;

// Gives a short label for a reference: an object's name, a component as name:type, and the
// instance id for other targets.
std::string Describe(const engine::Object* target) {
    if (!target) return "none";
    if (const auto* object = dynamic_cast<const engine::SceneObject*>(target)) return object->name();
    if (const auto* component = dynamic_cast<const engine::Component*>(target)) {
        return component->name() + ":" + component->GetType().name;
    }
    return "asset #" + std::to_string(target->GetInstanceID());
}

ImVec4 KindColour(engine::LogKind kind) {
    switch (kind) {
        case engine::LogKind::Warning: return {1.0f, 0.8f, 0.3f, 1.0f};
        case engine::LogKind::Error:
        case engine::LogKind::Exception: return {1.0f, 0.4f, 0.35f, 1.0f};
        // Leaves the switch for the light grey below.
        case engine::LogKind::Plain: break;
    }
    return {0.85f, 0.85f, 0.85f, 1.0f};
}

}  // namespace

Inspector::Inspector(const LogHistory& log, StatusSource status) : log_(log), status_(std::move(status)) {}

// Null when nothing is selected, when the handle no longer resolves, or when it resolves to
// something that is not a scene object; callers must check.
engine::SceneObject* Inspector::selected() const {
    return dynamic_cast<engine::SceneObject*>(engine::HandleTable::Resolve(selected_));
}

void Inspector::Select(const engine::SceneObject* object) {
    selected_ = object ? object->Handle() : engine::ObjectHandle{};
    // Asks the next unfiltered tree pass to open the ancestors of the object and scroll to it.
    // Clearing the selection cancels a pending request.
    revealSelection_ = object != nullptr;
}

// Stacks the windows by shares of the height, 0.34, 0.40 and 0.26: at 1000 pixels they start at 0,
// 340 and 740. The condition applies the layout only when a window appears, so moving or resizing
// it by hand lasts.
void Inspector::Build(engine::World& world, const std::function<void()>& frame) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float width = viewport->WorkSize.x;
    const float height = viewport->WorkSize.y;
    ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({width, height * 0.34f}, ImGuiCond_Appearing);
    BuildTree(world);
    ImGui::SetNextWindowPos({0, height * 0.34f}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({width, height * 0.40f}, ImGuiCond_Appearing);
    BuildSelection();
    ImGui::SetNextWindowPos({0, height * 0.74f}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({width, height * 0.26f}, ImGuiCond_Appearing);
    if (ImGui::Begin("Game")) {
        if (ImGui::BeginTabBar("game tabs")) {
            if (ImGui::BeginTabItem("State")) {
                BuildState();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Log")) {
                BuildLog();
                ImGui::EndTabItem();
            }
            // The callback is optional; without it the tab is left out.
            if (frame && ImGui::BeginTabItem("Frame")) {
                frame();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    // Must be called even when Begin returned false for a collapsed window, unlike the tab calls,
    // which are closed only if they opened.
    ImGui::End();
}

void Inspector::BuildTree(engine::World& world) {
    if (ImGui::Begin("Scene")) {
        ImGui::SetNextItemWidth(-1);
        ImGui::InputTextWithHint("##filter", "filter by name", filter_, sizeof filter_);
        ImGui::BeginChild("tree");
        // With a filter, matches come as a flat list, since their parents may not match. The
        // comparison is a case-sensitive substring search.
        if (filter_[0] != '\0') {
            for (const auto& object : world.scene().objects()) {
                if (object->name().find(filter_) == std::string::npos) continue;
                const bool isSelected = object->Handle() == selected_;
                // The instance id after ## is not displayed; it keeps the entries of objects with
                // the same name apart.
                if (ImGui::Selectable((object->name() + "##" + std::to_string(object->GetInstanceID())).c_str(), isSelected)) {
                    // Sets revealSelection_, which stays pending while the filter is in use, so
                    // the tree opens at this object once the filter is cleared.
                    Select(object.get());
                }
            }
        } else {
            for (engine::SceneObject* root : world.scene().Roots()) BuildTreeNode(*root);
            // The request lasts one tree pass; left set, it would force the branch open and pull
            // the scroll position back in each frame.
            revealSelection_ = false;
        }
        ImGui::EndChild();
    }
    ImGui::End();
}

void Inspector::BuildTreeNode(engine::SceneObject& object) {
    // Opening only by the arrow leaves a click on the label free to select.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.transform().children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (object.Handle() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (revealSelection_) {
        const engine::SceneObject* target = selected();
        // Opens only the ancestors of the selection, not the selected node itself. The recursion
        // below enters them in the same pass, so the target is reached at once however deep it
        // lies.
        if (target && target != &object && target->transform().IsChildOf(object.transform())) ImGui::SetNextItemOpen(true);
    }
    // Objects that are inactive, by themselves or through a parent, are greyed. The same test
    // decides the pop below, so the two must stay alike.
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The instance id identifies the node, so siblings may share a name and a renamed object keeps
    // its open state.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::intptr_t>(object.GetInstanceID())), flags,
                                        "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (revealSelection_ && object.Handle() == selected_) ImGui::SetScrollHereY(0.5f);
    // Refers to the node just drawn, so it has to come before the children. A click that toggles
    // the arrow does not change the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        // Set directly and not through Select: the clicked row is already in view and needs no
        // reveal or scrolling.
        selected_ = object.Handle();
    }
    // Leaves report themselves as open too, so they reach TreePop; a closed node has pushed
    // nothing and must not pop.
    if (!open) return;
    for (engine::Transform* child : object.transform().children()) BuildTreeNode(child->sceneObject());
    ImGui::TreePop();
}

namespace {

// A value the player changed in the inspector, to be written through the write visit.
struct Edit {
    // The field's kind decides which member carries the value: `number` for flags, integers, enums
    // and layers, `real` for floats, and `vector` for vectors and for rotations as Euler angles.
    // ShowValue and Apply must agree on this.
    bool changed = false;
    std::int64_t number = 0;
    double real = 0.0;
    glm::vec4 vector{0.0f};
    engine::Color color;
    std::string text;
};

void SetNumber(Edit& edit, std::int64_t number) {
    edit.changed = true;
    edit.number = number;
}

glm::quat EulerToQuat(const glm::vec3& degrees) { return engine::QuatFromEuler(degrees); }

// Shows one described value; top-level numbers, flags, colours, vectors, texts and choices can be
// changed, deeper values (list items, records) are shown only.
void ShowValue(const char* name, engine::ConstFieldHandle field, int depth, Edit& edit) {
    const engine::FieldType& type = *field.type;
    const void* value = field.value;
    const bool editable = depth == 0;
    // Scopes widget ids by field name, so that item "0" of one list does not clash with item "0"
    // of another.
    ImGui::PushID(name);
    // Disabled widgets take no input, so the Edit passed for a deeper value stays unchanged.
    if (!editable) ImGui::BeginDisabled();
    switch (type.kind) {
        case FieldKind::Bool: {
            bool flag = type.getInt(value) != 0;
            if (ImGui::Checkbox(name, &flag)) SetNumber(edit, flag ? 1 : 0);
            break;
        }
        case FieldKind::Int: {
            int number = static_cast<int>(type.getInt(value));
            if (ImGui::DragInt(name, &number)) SetNumber(edit, number);
            break;
        }
        case FieldKind::Float: {
            float number = static_cast<float>(type.getFloat(value));
            if (ImGui::DragFloat(name, &number, 0.01f)) {
                edit.changed = true;
                edit.real = number;
            }
            break;
        }
        case FieldKind::String: {
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, "%s", static_cast<const std::string*>(value)->c_str());
            if (ImGui::InputText(name, buffer, sizeof buffer)) {
                edit.changed = true;
                edit.text = buffer;
            }
            break;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            const int count = type.kind == FieldKind::Vector2 ? 2 : (type.kind == FieldKind::Vector3 ? 3 : 4);
            glm::vec4 vector{0.0f};
            // Copies just the components the kind has; reading four floats from a Vector3 would
            // run past its end.
            std::memcpy(&vector.x, value, sizeof(float) * static_cast<std::size_t>(count));
            if (ImGui::DragScalarN(name, ImGuiDataType_Float, &vector.x, count, 0.05f)) {
                edit.changed = true;
                edit.vector = vector;
            }
            break;
        }
        case FieldKind::Quaternion: {
            // Rotations are edited as three Euler angles in degrees; Apply turns them back into a
            // quaternion.
            const glm::vec3 angles = engine::EulerFromQuat(*static_cast<const glm::quat*>(value));
            glm::vec4 vector{angles, 0.0f};
            if (ImGui::DragFloat3(name, &vector.x, 0.5f)) {
                edit.changed = true;
                edit.vector = vector;
            }
            break;
        }
        case FieldKind::Color: {
            engine::Color color = *static_cast<const engine::Color*>(value);
            // The widget edits four floats in a row starting at r, so it depends on the order of
            // the colour's members.
            if (ImGui::ColorEdit4(name, &color.r, ImGuiColorEditFlags_AlphaPreviewHalf)) {
                edit.changed = true;
                edit.color = color;
            }
            break;
        }
        case FieldKind::LayerMask: {
            const auto mask = static_cast<std::uint32_t>(type.getInt(value));
            std::string names;
            // Lists the layers whose bits are set: a mask of 5 has bits 0 and 2 and names those
            // two layers. Masks are shown as text only, and Apply has no case for them.
            for (int layer = 0; layer < engine::Layers::Count; ++layer) {
                if ((mask >> layer) & 1u) names += (names.empty() ? "" : ", ") + engine::Layers::Name(layer);
            }
            ImGui::Text("%s: %s", name, names.empty() ? "nothing" : names.c_str());
            break;
        }
        case FieldKind::Layer: {
            const auto current = static_cast<int>(type.getInt(value));
            if (ImGui::BeginCombo(name, engine::Layers::Name(current).c_str())) {
                for (int layer = 0; layer < engine::Layers::Count; ++layer) {
                    const std::string& layerName = engine::Layers::Name(layer);
                    // Layers without a name are not offered as a choice.
                    if (layerName.empty()) continue;
                    if (ImGui::Selectable(layerName.c_str(), layer == current)) SetNumber(edit, layer);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Enum: {
            const engine::EnumInfo* info = type.enumInfo();
            const auto current = static_cast<int>(type.getInt(value));
            const std::string label(info->NameOf(current));
            if (ImGui::BeginCombo(name, label.c_str())) {
                for (const auto& option : info->Entries()) {
                    // Stores the option's own value and not its place in the list, as the two can
                    // differ.
                    if (ImGui::Selectable(option.name.c_str(), option.value == current)) SetNumber(edit, option.value);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Reference:
            ImGui::Text("%s: %s", name, Describe(type.reference(value).GetObject()).c_str());
            break;
        case FieldKind::List: {
            const std::size_t count = type.size(value);
            // Lifted while the node is drawn, since a disabled node could not be opened. The items
            // disable themselves again, and the state is restored below to match the EndDisabled
            // at the end.
            if (!editable) ImGui::EndDisabled();
            if (depth < MaximumDepth && ImGui::TreeNode(name, "%s [%zu]", name, count)) {
                const engine::FieldType& element = *type.element();
                // A list of 100 items shows the first 64, then "... 36 more".
                for (std::size_t i = 0; i < count && i < MaximumListItems; ++i) {
                    Edit ignored;
                    ShowValue(std::to_string(i).c_str(), {type.item(value, i), &element}, depth + 1, ignored);
                }
                if (count > MaximumListItems) ImGui::TextDisabled("... %zu more", count - MaximumListItems);
                ImGui::TreePop();
            }
            if (!editable) ImGui::BeginDisabled();
            break;
        }
        case FieldKind::Map: ImGui::Text("%s: %zu entries", name, type.size(value)); break;
        case FieldKind::Record:
        case FieldKind::Event: {
            if (!editable) ImGui::EndDisabled();
            // A type without a const description shows nothing here, and neither does one at the
            // depth limit.
            if (type.describeConst && depth < MaximumDepth && ImGui::TreeNode(name)) {
                engine::ConstFieldList inner;
                type.describeConst(value, inner);
                for (const auto& entry : inner.entries) {
                    Edit ignored;
                    ShowValue(std::string(entry.name).c_str(), entry.field, depth + 1, ignored);
                }
                ImGui::TreePop();
            }
            if (!editable) ImGui::BeginDisabled();
            break;
        }
    }
    if (!editable) ImGui::EndDisabled();
    ImGui::PopID();
}

// Counterpart of ShowValue: takes the member that the same kind filled in there. The field must
// come from a write visit, and kinds that cannot be edited fall through to the default.
void Apply(engine::FieldHandle field, const Edit& edit) {
    const engine::FieldType& type = *field.type;
    switch (type.kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Enum:
        case FieldKind::Layer: type.setInt(field.value, edit.number); break;
        case FieldKind::Float: type.setFloat(field.value, edit.real); break;
        case FieldKind::String: *static_cast<std::string*>(field.value) = edit.text; break;
        case FieldKind::Vector2: std::memcpy(field.value, &edit.vector.x, sizeof(float) * 2); break;
        case FieldKind::Vector3: std::memcpy(field.value, &edit.vector.x, sizeof(float) * 3); break;
        case FieldKind::Vector4: std::memcpy(field.value, &edit.vector.x, sizeof(float) * 4); break;
        case FieldKind::Quaternion: *static_cast<glm::quat*>(field.value) = EulerToQuat(glm::vec3(edit.vector)); break;
        case FieldKind::Color: *static_cast<engine::Color*>(field.value) = edit.color; break;
        default: break;
    }
}

// Shows a description read from a const object; a change is written through the write visit of
// the same description, then `written` runs.
template <class Read, class Write, class Written>
void ShowDescription(Read read, Write write, Written written) {
    engine::ConstFieldList fields;
    read(fields);
    for (std::size_t i = 0; i < fields.entries.size(); ++i) {
        // A fresh Edit for each field, so a change cannot leak into the next one.
        Edit edit;
        ShowValue(std::string(fields.entries[i].name).c_str(), fields.entries[i].field, 0, edit);
        if (!edit.changed) continue;
        // The write visit is made only after a change, so merely looking at an object never asks
        // for writable access to it.
        engine::FieldList writable;
        write(writable);
        // The two visits are paired by position, not by name: a description must list the same
        // fields in the same order for both. The bound check drops the edit if the write visit
        // yields fewer entries.
        if (i < writable.entries.size()) Apply(writable.entries[i].field, edit);
        // Runs after the value is stored, once for each changed field.
        written();
    }
}

}  // namespace

void Inspector::BuildSelection() {
    if (ImGui::Begin("Inspector")) {
        engine::SceneObject* object = selected();
        if (!object) {
            ImGui::TextDisabled("Select an object in the scene tree.");
        } else {
            BuildHeader(*object);
            // The position serves as the widget id, which separates two components of the same
            // type on one object.
            int index = 0;
            for (const auto& component : object->components()) BuildComponent(*component, index++);
        }
    }
    ImGui::End();
}

void Inspector::BuildHeader(engine::SceneObject& object) {
    ImGui::TextColored(ImVec4(0.6f, 0.8f, 1.0f, 1.0f), "#%d", object.GetInstanceID());
    // The const reference selects the read form of Describe; the write callback uses the object
    // itself.
    const engine::SceneObject& reading = object;
    ShowDescription([&](engine::ConstFields& fields) { reading.Describe(fields); },
                    [&](engine::Fields& fields) { object.Describe(fields); }, [&] { object.OnHeaderWritten(); });
}

void Inspector::BuildComponent(engine::Component& component, int index) {
    ImGui::PushID(index);
    if (ImGui::CollapsingHeader(component.GetType().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        const engine::Component& reading = component;
        ShowDescription([&](engine::ConstFields& fields) { reading.DescribeHeader(fields); },
                        [&](engine::Fields& fields) { component.DescribeHeader(fields); },
                        [&] { component.OnHeaderWritten(); });
        // Must stay ahead of the read visit below, and runs in each frame in which the component's
        // section is open.
        reading.OnBeforeFieldsRead();
        ShowDescription([&](engine::ConstFields& fields) { reading.Describe(fields); },
                        [&](engine::Fields& fields) { component.Describe(fields); },
                        [&] {
                            // Placements are set through the transform's own calls as well, so
                            // whatever follows them (world placements) catches up.
                            if (auto* transform = dynamic_cast<engine::Transform*>(&component)) {
                                // Passing each value back to its own setter looks idle, but the
                                // edit went straight into the field and bypassed these calls.
                                transform->localPosition(transform->localPosition());
                                transform->localRotation(transform->localRotation());
                                transform->localScale(transform->localScale());
                            }
                        });
    }
    ImGui::PopID();
}

void Inspector::BuildState() {
    // Refilled in each frame by the status callback, which may be empty.
    statusLines_.clear();
    if (status_) status_(statusLines_);
    if (statusLines_.empty()) ImGui::TextDisabled("no game state");
    // Points into statusLines_, which does not change during the loop.
    const std::string* section = nullptr;
    for (const StatusLine& line : statusLines_) {
        // A heading is drawn whenever the section differs from the line before, so lines of one
        // section should be adjacent: sections A, A, B, A give three headings.
        if (!section || *section != line.section) {
            section = &line.section;
            ImGui::Separator();
            ImGui::TextColored(ImVec4(0.6f, 0.8f, 1.0f, 1.0f), "%s", line.section.c_str());
        }
        ImGui::Text("%s", line.label.c_str());
        // Lines the values up in a column 200 pixels from the window's left edge.
        ImGui::SameLine(200);
        ImGui::TextUnformatted(line.value.c_str());
    }
}

void Inspector::BuildLog() {
    ImGui::BeginChild("log");
    for (const LogHistory::Line& line : log_.lines()) {
        ImGui::PushStyleColor(ImGuiCol_Text, KindColour(line.kind));
        ImGui::TextWrapped("%s %s", engine::LogKindName(line.kind), line.text.c_str());
        ImGui::PopStyleColor();
    }
    // Follows new lines only while the view is already at the bottom; after scrolling up to read,
    // the position is left alone.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace render
