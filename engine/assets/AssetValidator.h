#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LoadReport.h"
#include "engine/assets/StagedScene.h"
#include "engine/assets/ValidationContext.h"
#include "engine/core/TypeOf.h"

namespace engine {

class AssetDatabase;
class Object;
class TypeInfo;

// Checks a whole asset folder: loads project.json and every JSON file under it (every loading
// problem is a validation problem), then runs the registered checks.
//
// Rules are registered process-wide, from the source file of the type they concern, so that the
// `validate` command runs every rule the game has:
//   // game/board/GridBox.cpp
//   [[maybe_unused]] static const bool gridBoxRules =
//       engine::AssetValidator::RequireFields<GridBox>({"slot"}) &&
//       engine::AssetValidator::AddCheck<GridBox>("cell has a path", [](const GridBox& box,
//               const engine::ValidationContext& context, engine::LoadReport& report) {
//           if (...) context.Report(report, box, "slot", "the entry cell has no path");
//       });
// A check runs on every loaded component (or data asset) of its type, in prefabs and scenes; a
// rule runs once over everything.
class AssetValidator {
public:
    using Rule = std::function<void(const ValidationContext&, LoadReport&)>;
    using Check = std::function<void(const Object&, const ValidationContext&, LoadReport&)>;

    // Registering a name again replaces that rule or check. Each returns true, for static
    // registration.
    static bool AddRule(std::string name, Rule rule);
    static bool AddCheck(const TypeInfo& type, std::string name, Check check);
    template <class T>
    static bool AddCheck(std::string name, std::function<void(const T&, const ValidationContext&, LoadReport&)> check) {
        return AddCheck(TypeInfoOf<T>(), std::move(name),
                        [check = std::move(check)](const Object& object, const ValidationContext& context,
                                                   LoadReport& report) { check(static_cast<const T&>(object), context, report); });
    }
    // Fields that data must set: a reference must point at something, a string, list or map must
    // not be empty (a list of references may not hold an empty one either).
    template <class T>
    static bool RequireFields(std::initializer_list<std::string_view> fields) {
        return AddRequiredFields(TypeInfoOf<T>(), std::vector<std::string>(fields.begin(), fields.end()));
    }
    static bool Remove(std::string_view name);
    static std::vector<std::string> Names();

    explicit AssetValidator(AssetDatabase& database);

    // Loads and checks everything; the report lists every problem found.
    void Run(LoadReport& report);

    std::size_t FilesChecked() const { return filesChecked_; }
    // The scenes of the folder, built in the templates scene, while the validator lives.
    const std::vector<StagedScene>& Scenes() const { return scenes_; }

private:
    static bool AddRequiredFields(const TypeInfo& type, std::vector<std::string> fields);
    void LoadEverything(LoadReport& report);
    void RunEngineRules(const ValidationContext& context, LoadReport& report) const;

    AssetDatabase& database_;
    std::vector<StagedScene> scenes_;
    std::size_t filesChecked_ = 0;
};

}  // namespace engine
