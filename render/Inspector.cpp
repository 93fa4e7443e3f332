#include "render/Inspector.h"

#include <cstdio>
#include <cstring>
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

constexpr int MaximumDepth = 4;
constexpr std::size_t MaximumListItems = 64;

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
        case engine::LogKind::Plain: break;
    }
    return {0.85f, 0.85f, 0.85f, 1.0f};
}

}  // namespace

Inspector::Inspector(const LogHistory& log, StatusSource status) : log_(log), status_(std::move(status)) {}

engine::SceneObject* Inspector::selected() const {
    return dynamic_cast<engine::SceneObject*>(engine::HandleTable::Resolve(selected_));
}

void Inspector::Select(const engine::SceneObject* object) { selected_ = object ? object->Handle() : engine::ObjectHandle{}; }

void Inspector::Build(engine::World& world) {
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
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

void Inspector::BuildTree(engine::World& world) {
    if (ImGui::Begin("Scene")) {
        ImGui::SetNextItemWidth(-1);
        ImGui::InputTextWithHint("##filter", "filter by name", filter_, sizeof filter_);
        ImGui::BeginChild("tree");
        if (filter_[0] != '\0') {
            for (const auto& object : world.scene().objects()) {
                if (object->name().find(filter_) == std::string::npos) continue;
                const bool isSelected = object->Handle() == selected_;
                if (ImGui::Selectable((object->name() + "##" + std::to_string(object->GetInstanceID())).c_str(), isSelected)) {
                    Select(object.get());
                }
            }
        } else {
            for (engine::SceneObject* root : world.scene().Roots()) BuildTreeNode(*root);
        }
        ImGui::EndChild();
    }
    ImGui::End();
}

void Inspector::BuildTreeNode(engine::SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.transform().children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (object.Handle() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::intptr_t>(object.GetInstanceID())), flags,
                                        "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&object);
    if (!open) return;
    for (engine::Transform* child : object.transform().children()) BuildTreeNode(child->sceneObject());
    ImGui::TreePop();
}

void Inspector::BuildSelection() {
    if (ImGui::Begin("Inspector")) {
        engine::SceneObject* object = selected();
        if (!object) {
            ImGui::TextDisabled("Select an object in the scene tree.");
        } else {
            ImGui::Text("%s  (#%d)", object->name().c_str(), object->GetInstanceID());
            bool active = object->activeSelf();
            if (ImGui::Checkbox("active", &active)) object->SetActive(active);
            ImGui::SameLine();
            ImGui::Text("tag %s  layer %s", object->tag().c_str(), engine::Layers::Name(object->layer()).c_str());
            engine::Transform& transform = object->transform();
            glm::vec3 position = transform.localPosition();
            if (ImGui::DragFloat3("position", &position.x, 0.05f)) transform.localPosition(position);
            glm::vec3 angles = transform.localEulerAngles();
            if (ImGui::DragFloat3("rotation", &angles.x, 0.5f)) transform.localEulerAngles(angles);
            glm::vec3 scale = transform.localScale();
            if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) transform.localScale(scale);
            int index = 0;
            for (const auto& component : object->components()) {
                if (component.get() != &transform) BuildComponent(*component, index);
                ++index;
            }
        }
    }
    ImGui::End();
}

void Inspector::BuildComponent(engine::Component& component, int index) {
    ImGui::PushID(index);
    if (ImGui::CollapsingHeader(component.GetType().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(&component)) {
            bool enabled = behaviour->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) behaviour->enabled(enabled);
        }
        engine::FieldList fields;
        component.Describe(fields);
        if (fields.entries.empty()) ImGui::TextDisabled("no described fields");
        for (const auto& entry : fields.entries) {
            const std::string name(entry.name);
            BuildField(name.c_str(), entry.field, 0);
        }
    }
    ImGui::PopID();
}

void Inspector::BuildField(const char* name, engine::FieldHandle field, int depth) {
    const engine::FieldType& type = *field.type;
    void* value = field.value;
    ImGui::PushID(name);
    switch (type.kind) {
        case FieldKind::Bool: {
            bool flag = type.getInt(value) != 0;
            if (ImGui::Checkbox(name, &flag)) type.setInt(value, flag ? 1 : 0);
            break;
        }
        case FieldKind::Int: {
            int number = static_cast<int>(type.getInt(value));
            if (ImGui::DragInt(name, &number)) type.setInt(value, number);
            break;
        }
        case FieldKind::Float: {
            float number = static_cast<float>(type.getFloat(value));
            if (ImGui::DragFloat(name, &number, 0.01f)) type.setFloat(value, number);
            break;
        }
        case FieldKind::String: {
            auto& text = *static_cast<std::string*>(value);
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
            if (ImGui::InputText(name, buffer, sizeof buffer)) text = buffer;
            break;
        }
        case FieldKind::Vector2: ImGui::DragFloat2(name, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Vector3: ImGui::DragFloat3(name, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Vector4: ImGui::DragFloat4(name, static_cast<float*>(value), 0.05f); break;
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const glm::quat*>(value);
            ImGui::Text("%s: (%.3f, %.3f, %.3f, %.3f)", name, q.x, q.y, q.z, q.w);
            break;
        }
        case FieldKind::Color:
            ImGui::ColorEdit4(name, &static_cast<engine::Color*>(value)->r, ImGuiColorEditFlags_AlphaPreviewHalf);
            break;
        case FieldKind::LayerMask: {
            const auto mask = static_cast<std::uint32_t>(type.getInt(value));
            std::string names;
            for (int layer = 0; layer < engine::Layers::Count; ++layer) {
                if ((mask >> layer) & 1u) names += (names.empty() ? "" : ", ") + engine::Layers::Name(layer);
            }
            ImGui::Text("%s: %s", name, names.empty() ? "nothing" : names.c_str());
            break;
        }
        case FieldKind::Enum: {
            const engine::EnumInfo* info = type.enumInfo();
            const auto current = static_cast<int>(type.getInt(value));
            const std::string label(info->NameOf(current));
            if (ImGui::BeginCombo(name, label.c_str())) {
                for (const auto& option : info->Entries()) {
                    if (ImGui::Selectable(option.name.c_str(), option.value == current)) type.setInt(value, option.value);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Reference: {
            const auto& reference = *static_cast<const engine::RefBase*>(value);
            ImGui::Text("%s: %s", name, Describe(reference.GetObject()).c_str());
            break;
        }
        case FieldKind::List: {
            const std::size_t count = type.size(value);
            if (depth < MaximumDepth && ImGui::TreeNode(name, "%s [%zu]", name, count)) {
                const engine::FieldType& element = *type.element();
                for (std::size_t i = 0; i < count && i < MaximumListItems; ++i) {
                    const std::string itemName = std::to_string(i);
                    BuildField(itemName.c_str(), {type.at(value, i), &element}, depth + 1);
                }
                if (count > MaximumListItems) ImGui::TextDisabled("... %zu more", count - MaximumListItems);
                ImGui::TreePop();
            }
            break;
        }
        case FieldKind::Map: ImGui::Text("%s: %zu entries", name, type.size(value)); break;
        case FieldKind::Record:
        case FieldKind::Event: {
            if (type.describe && depth < MaximumDepth && ImGui::TreeNode(name)) {
                engine::FieldList inner;
                type.describe(value, inner);
                for (const auto& entry : inner.entries) {
                    const std::string innerName(entry.name);
                    BuildField(innerName.c_str(), entry.field, depth + 1);
                }
                ImGui::TreePop();
            }
            break;
        }
    }
    ImGui::PopID();
}

void Inspector::BuildState() {
    statusLines_.clear();
    if (status_) status_(statusLines_);
    if (statusLines_.empty()) ImGui::TextDisabled("no game state");
    const std::string* section = nullptr;
    for (const StatusLine& line : statusLines_) {
        if (!section || *section != line.section) {
            section = &line.section;
            ImGui::Separator();
            ImGui::TextColored(ImVec4(0.6f, 0.8f, 1.0f, 1.0f), "%s", line.section.c_str());
        }
        ImGui::Text("%s", line.label.c_str());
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
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace render
