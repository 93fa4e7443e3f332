#include "app/TypesCommand.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/ClosestNames.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace crushlane {

namespace {

std::string KindName(const engine::FieldType& type) {
    switch (type.kind) {
        case engine::FieldKind::Reference: return "reference to " + std::string(type.targetName);
        case engine::FieldKind::List: return "list of " + KindName(*type.element());
        case engine::FieldKind::Map: return "map of " + KindName(*type.key()) + " to " + KindName(*type.element());
        default: return std::string(type.typeName);
    }
}

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Components(const float* first, int count) {
    std::string text = "[";
    for (int index = 0; index < count; ++index) text += (index ? ", " : "") + Number(first[index]);
    return text + "]";
}

// The default as it would be written in an asset file, kept short for containers and records.
std::string DefaultText(engine::ConstFieldHandle field) {
    const engine::FieldType& type = *field.type;
    switch (type.kind) {
        case engine::FieldKind::Bool: return type.getInt(field.value) != 0 ? "true" : "false";
        case engine::FieldKind::Int: return std::to_string(type.getInt(field.value));
        case engine::FieldKind::Float: return Number(type.getFloat(field.value));
        case engine::FieldKind::String: return "\"" + *static_cast<const std::string*>(field.value) + "\"";
        case engine::FieldKind::Enum: {
            const auto name = type.enumInfo()->NameOf(static_cast<int>(type.getInt(field.value)));
            return name.empty() ? std::to_string(type.getInt(field.value)) : "\"" + std::string(name) + "\"";
        }
        case engine::FieldKind::Color: {
            const auto& color = *static_cast<const engine::Color*>(field.value);
            return "[" + Number(color.r) + ", " + Number(color.g) + ", " + Number(color.b) + ", " + Number(color.a) + "]";
        }
        case engine::FieldKind::Vector2: return Components(&static_cast<const glm::vec2*>(field.value)->x, 2);
        case engine::FieldKind::Vector3: return Components(&static_cast<const glm::vec3*>(field.value)->x, 3);
        case engine::FieldKind::Vector4: return Components(&static_cast<const glm::vec4*>(field.value)->x, 4);
        case engine::FieldKind::Event: return "none";
        case engine::FieldKind::Reference: return type.reference(field.value).IsAssigned() ? "(set)" : "null";
        case engine::FieldKind::List:
        case engine::FieldKind::Map: return type.size(field.value) == 0 ? "empty" : std::to_string(type.size(field.value)) + " entries";
        case engine::FieldKind::Record: return "{...}";
        default: return "(" + std::string(type.typeName) + ")";
    }
}

struct FieldRow {
    std::string name, kind, value;
};

std::vector<FieldRow> FieldsOf(const engine::TypeInfo& type) {
    std::vector<FieldRow> rows;
    if (!type.create) return rows;
    const std::unique_ptr<const engine::Object> fresh = type.create();
    engine::ConstFieldList fields;
    if (const auto* component = dynamic_cast<const engine::Component*>(fresh.get())) component->Describe(fields);
    else if (const auto* asset = dynamic_cast<const engine::DataAsset*>(fresh.get())) asset->Describe(fields);
    for (const auto& entry : fields.entries)
        rows.push_back({std::string(entry.name), KindName(*entry.field.type), DefaultText(entry.field)});
    return rows;
}

const char* CategoryName(engine::TypeCategory category) {
    return category == engine::TypeCategory::Component ? "component" : "data asset";
}

std::vector<const engine::TypeInfo*> ListedTypes() {
    std::vector<const engine::TypeInfo*> types;
    for (const auto* type : engine::TypeRegistry::All())
        if (type->category != engine::TypeCategory::Other) types.push_back(type);
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    return types;
}

void WriteText(const engine::TypeInfo& type, std::ostream& out) {
    out << type.name << " (" << CategoryName(type.category) << ")\n";
    for (const auto& row : FieldsOf(type)) out << "  " << row.name << ": " << row.kind << " = " << row.value << "\n";
}

void WriteMarkdown(const engine::TypeInfo& type, std::ostream& out) {
    out << "\n## " << type.name << "\n\n" << "A " << CategoryName(type.category) << ".\n";
    const auto rows = FieldsOf(type);
    if (rows.empty()) {
        out << "\nNo described fields.\n";
        return;
    }
    out << "\n| Field | Kind | Default |\n|---|---|---|\n";
    for (const auto& row : rows) out << "| `" << row.name << "` | " << row.kind << " | `" << row.value << "` |\n";
}

}  // namespace

TypesCommand::TypesCommand(CLI::App& app)
    : command_(app.add_subcommand("types", "List the component and data-asset types and their fields")) {
    command_->add_option("NAME", name_, "Show only this type");
    command_->add_flag("--markdown", markdown_, "Write the list as Markdown (docs/components.md)");
}

bool TypesCommand::Selected() const { return command_->parsed(); }

int TypesCommand::Run(std::ostream& out, std::ostream& err) {
    const auto types = ListedTypes();
    std::vector<const engine::TypeInfo*> shown = types;
    if (!name_.empty()) {
        const auto found = std::find_if(types.begin(), types.end(), [&](const auto* t) { return t->name == name_; });
        if (found == types.end()) {
            std::vector<std::string> names;
            for (const auto* type : types) names.push_back(type->name);
            const std::string hint = engine::ClosestNames::Hint(name_, names);
            err << "crushlane types: no type '" << name_ << "'" << (hint.empty() ? "" : "; " + hint) << "\n";
            return ExitUsage;
        }
        shown = {*found};
    }
    if (markdown_)
        out << "# Component and data-asset types\n\nGenerated by `crushlane types --markdown > docs/components.md`;"
               " do not edit by hand.\n";
    for (const auto* type : shown) {
        if (markdown_) WriteMarkdown(*type, out);
        else WriteText(*type, out);
    }
    return 0;
}

}  // namespace crushlane
