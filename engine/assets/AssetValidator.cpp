/*
 * Loads all the JSON files of the assets folder and then looks for problems that loading alone
 * does not show. Game code registers checks, run for each object of a given type, and rules, run
 * once over everything; both live in lists shared by all validators. Run reads the project, loads
 * the files and stages the scenes, applies the engine's own rules, then the checks and last the
 * rules. Findings go into the one report passed along, and a problem in one file does not stop the
 * rest from being examined.
 */
#include "engine/assets/AssetValidator.h"

#include <algorithm>
#include <exception>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

struct RegisteredRule {
    std::string name;
    AssetValidator::Rule rule;
};
struct RegisteredCheck {
    std::string name;
    const TypeInfo* type;
    AssetValidator::Check check;
};

// The list is made on the first call, so registering from the initializer of a static variable in
// another source file works whatever order those initializers run in.
std::vector<RegisteredRule>& Rules() {
    static std::vector<RegisteredRule> rules;
    return rules;
}
std::vector<RegisteredCheck>& Checks() {
    static std::vector<RegisteredCheck> checks;
    return checks;
}

// The described fields of something data wrote, for reading: a component's header (a behaviour's
// "enabled") and then its fields.
ConstFieldList DescribedFields(const Object& object) {
    ConstFieldList fields;
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        component->DescribeHeader(fields);
        component->Describe(fields);
    } else if (const auto* asset = dynamic_cast<const DataAsset*>(&object)) {
        asset->Describe(fields);
    }
    return fields;
}

// Null both for a reference never set and for one whose target is gone.
const Object* Target(ConstFieldHandle field) { return field.type->reference(field.value).GetObject(); }

void CheckRequired(const Object& object, const std::vector<std::string>& required, const ValidationContext& context,
                   LoadReport& report) {
    const ConstFieldList fields = DescribedFields(object);
    for (const std::string& name : required) {
        const ConstFieldList::Entry* entry = FieldReader::FindEntry(fields, name);
        // A misspelt or renamed field is reported for each object checked instead of silently
        // passing.
        if (!entry) {
            context.Report(report, object, name, "is marked required, but the type describes no such field");
            continue;
        }
        const ConstFieldHandle field = entry->field;
        const FieldType& type = *field.type;
        switch (type.kind) {
            case FieldKind::Reference:
                if (!Target(field)) context.Report(report, object, name, "is required but not set");
                break;
            case FieldKind::String:
                if (static_cast<const std::string*>(field.value)->empty()) {
                    context.Report(report, object, name, "is required but empty");
                }
                break;
            case FieldKind::List:
            case FieldKind::Map:
            case FieldKind::Event: {
                const std::size_t size = type.size(field.value);
                if (size == 0) {
                    context.Report(report, object, name, "is required but empty");
                    break;
                }
                // Only lists of references are examined item by item; a map, an event or a list of
                // other values passes once it has an entry.
                if (type.kind != FieldKind::List || type.element()->kind != FieldKind::Reference) break;
                for (std::size_t i = 0; i < size; ++i) {
                    if (!Target({type.item(field.value, i), type.element()})) {
                        // The index becomes part of the field name, so an unset third item of
                        // "slots" is reported as "slots[2]".
                        context.Report(report, object, name + "[" + std::to_string(i) + "]", "is required but not set");
                    }
                }
                break;
            }
            // Fields of the remaining kinds have no value that counts as unset, so marking them
            // required only checks that the type describes them.
            default: break;
        }
    }
}

}  // namespace

// A name is registered once: adding it again replaces the rule but keeps its place in the order.
// The result is true either way, which lets a static variable be initialized with the call.
bool AssetValidator::AddRule(std::string name, Rule rule) {
    auto& rules = Rules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const RegisteredRule& r) { return r.name == name; });
    if (found != rules.end()) {
        found->rule = std::move(rule);
    } else {
        rules.push_back({std::move(name), std::move(rule)});
    }
    return true;
}

bool AssetValidator::AddCheck(const TypeInfo& type, std::string name, Check check) {
    auto& checks = Checks();
    // Only the name is compared, not the type, so the same name used for a second type replaces
    // the check of the first.
    const auto found = std::find_if(checks.begin(), checks.end(), [&](const RegisteredCheck& c) { return c.name == name; });
    if (found != checks.end()) {
        *found = {std::move(name), &type, std::move(check)};
    } else {
        checks.push_back({std::move(name), &type, std::move(check)});
    }
    return true;
}

bool AssetValidator::AddRequiredFields(const TypeInfo& type, std::vector<std::string> fields) {
    // The name lists the fields, as in "required fields of GridBox: slot cells". Two calls for one
    // type with different fields therefore give two checks, while an identical call replaces
    // itself. It must be complete before the fields are moved into the lambda.
    std::string name = "required fields of " + type.name + ":";
    for (const std::string& field : fields) name += " " + field;
    return AddCheck(type, std::move(name),
                    [fields = std::move(fields)](const Object& object, const ValidationContext& context, LoadReport& report) {
                        CheckRequired(object, fields, context, report);
                    });
}

bool AssetValidator::Remove(std::string_view name) {
    // Rules and checks are separate lists, so one name may stand in both; it is then removed from
    // both.
    const std::size_t removed = std::erase_if(Rules(), [&](const RegisteredRule& r) { return r.name == name; }) +
                                std::erase_if(Checks(), [&](const RegisteredCheck& c) { return c.name == name; });
    return removed > 0;
}

std::vector<std::string> AssetValidator::Names() {
    std::vector<std::string> names;
    // Checks come before rules, the order in which Run goes through them.
    for (const RegisteredCheck& check : Checks()) names.push_back(check.name);
    for (const RegisteredRule& rule : Rules()) names.push_back(rule.name);
    return names;
}

AssetValidator::AssetValidator(AssetDatabase& database) : database_(database) {}

void AssetValidator::LoadEverything(LoadReport& report) {
    SceneLoader scenes(database_);
    for (const std::string& path : database_.source().ListJsonFiles()) {
        // Run has already read the project file through LoadProject, and it is neither a data
        // asset, a prefab nor a scene.
        if (path == ProjectSettings::FileName) continue;
        // Counted before the test for failure, so files that failed are included.
        ++filesChecked_;
        if (database_.HasFailed(path)) continue;  // met (and reported) as part of another file
        const std::optional<LoadedAsset> loaded = database_.LoadAsset(path, report);
        if (!loaded || loaded->kind != AssetKind::Scene) continue;
        // LoadAsset only recognises a scene, so its objects are made here. The staged scene is
        // kept for the rules that follow; one that fails to stage is left out.
        if (StagedScene staged = scenes.Stage(path, report)) scenes_.push_back(std::move(staged));
    }
}

void AssetValidator::RunEngineRules(const ValidationContext& context, LoadReport& report) const {
    // A reference that was set but whose target has gone: a load taken back while something
    // still pointed into it. Loading is meant to make this impossible; this keeps it honest.
    context.ForEachObject([&](Object& object) {
        const ConstFieldList fields = DescribedFields(object);
        for (const ConstFieldList::Entry& entry : fields.entries) {
            // One flag for the whole field: a list with three dangling references gives one
            // problem, not three.
            bool dangling = false;
            ForEachReference(entry.field, [&dangling](const RefBase& ref) {
                if (ref.IsAssigned() && !ref.GetObject()) dangling = true;
            });
            if (dangling) context.Report(report, object, std::string(entry.name), "refers to something that no longer exists");
        }
    });

    const ProjectSettings& project = database_.project();
    if (!project.startScene.empty()) {
        // Only scenes that were staged are searched, so a start scene that exists but failed to
        // load counts as not found; the cause then leads to the problem in that scene.
        const bool found = std::any_of(scenes_.begin(), scenes_.end(),
                                       [&](const StagedScene& scene) { return scene.path() == project.startScene; });
        if (!found) {
            const std::string cause = database_.CauseOf(project.startScene);
            report.Add({ProjectSettings::FileName, project.startSceneLine, {}, "startScene",
                        "'" + project.startScene + "' is not a scene of this folder that loads", cause,
                        AssetError::Because(cause)});
        }
    }
}

void AssetValidator::Run(LoadReport& report) {
    // Results of an earlier run are dropped, so the scenes and the file count describe this run
    // alone.
    scenes_.clear();
    filesChecked_ = 0;
    // Comes before the files so that the layer names and tags are in place when they load. The
    // result is ignored on purpose of coverage: problems are in the report, and the other files
    // are still examined.
    database_.LoadProject(report);
    LoadEverything(report);
    const ValidationContext context(database_, scenes_);
    RunEngineRules(context, report);

    // A check that throws a standard exception becomes a problem without file or line, and the
    // remaining checks and rules still run.
    auto guarded = [&report](const std::string& name, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& error) {
            report.Add({{}, 0, {}, {}, "the check '" + name + "' failed: " + error.what()});
        }
    };
    // Copies, so that a check may register or remove others without upsetting this walk.
    const std::vector<RegisteredCheck> checks = Checks();
    context.ForEachObject([&](Object& object) {
        for (const RegisteredCheck& check : checks) {
            // A type without an isInstance function matches no object, so its check is passed
            // over.
            if (!check.type->isInstance || !check.type->isInstance(object)) continue;
            guarded(check.name, [&] { check.check(object, context, report); });
        }
    });
    // Copied only after the checks have run: a rule that a check registers still takes part in
    // this run, whereas a check registered by a check waits for the next.
    const std::vector<RegisteredRule> rules = Rules();
    for (const RegisteredRule& rule : rules) guarded(rule.name, [&] { rule.rule(context, report); });
}

}  // namespace engine
