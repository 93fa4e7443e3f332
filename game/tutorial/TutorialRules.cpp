/*
 * Checks tutorial data and writes what it finds to the load report; the data itself is left as it
 * is. A step is followed along its _nextTutorial links, a controller has the first step of each
 * tree looked up, and the hint table is compared with the whole PointAnimations enum. The checks
 * share no state and do not call each other, so each one reports on its own. A static initializer
 * at the end hands them to the AssetValidator, together with the fields that must be set.
 */
#include "game/tutorial/TutorialRules.h"

#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "game/runtime/ValidationTrees.h"
#include "game/tutorial/BuyTutorial.h"
#include "game/tutorial/MergeTutorial.h"
#include "game/tutorial/MoveTutorial.h"
#include "game/tutorial/OpenEntity.h"
#include "game/tutorial/OpenSceneObject.h"
#include "game/tutorial/PointAnimBase.h"
#include "game/tutorial/PointAnimationController.h"
#include "game/tutorial/StartWave.h"
#include "game/tutorial/TutorialBase.h"
#include "game/tutorial/TutorialController.h"

namespace game {

namespace {

// Two components share a tree when the top object above both is the same object, so addresses are
// compared; equal names would prove nothing.
bool SameTree(const engine::Component& a, const engine::Component& b) {
    return &ValidationTrees::TopOf(a.sceneObject()) == &ValidationTrees::TopOf(b.sceneObject());
}

// The name is copied into a string so that CheckHints can join it to its message.
std::string KindName(PointAnimations kind) {
    return std::string(EngineEnumInfo(kind).NameOf(static_cast<int>(kind)));
}

}  // namespace

// Reports at most one problem for a step: a link to itself, a link out of the tree, or a longer
// loop, tested in that order. In A -> B -> C -> A each of the three steps walks back to itself and
// is reported. A link that leaves the tree further along is left to the check of the step that
// holds it.
void TutorialRules::CheckStep(const TutorialBase& step, const engine::ValidationContext& context,
                              engine::LoadReport& report) {
    const TutorialBase* next = step._nextTutorial.Get();
    // A step without a next one is the last of its tree, which is valid.
    if (!next) return;
    // The walk below would catch this too, but its message speaks of a way back through another
    // step.
    if (next == &step) {
        context.Report(report, step, "_nextTutorial", "names the step itself: the tree never ends");
        return;
    }
    if (!SameTree(step, *next)) {
        context.Report(report, step, "_nextTutorial",
                       "refers to '" + next->sceneObject().name() +
                           "' outside this step's tree: a copy of the level would hand over to that one");
        return;
    }
    // Following the links must reach a last step; a loop back to this one never ends the tree.
    std::vector<const TutorialBase*> seen{&step};
    for (const TutorialBase* at = next; at; at = at->_nextTutorial.Get()) {
        // Tested before the search in seen, which holds this step from the start and would
        // otherwise end the walk without a report.
        if (at == &step) {
            context.Report(report, step, "_nextTutorial",
                           "leads back to this step through '" + next->sceneObject().name() + "': the tree never ends");
            return;
        }
        // With D -> A -> B -> A checked from D, seen grows to D, A, B, and the second A is found
        // in it. Without this test the walk would not end, since it never meets D again.
        for (const TutorialBase* visited : seen) {
            // A loop further on is reported by the steps that form it.
            if (visited == at) return;
        }
        seen.push_back(at);
    }
}

// Looks at first steps only; the links after them belong to CheckStep. The index goes into the
// field name, so the second tree is reported as _tutorialTrees[1]._startNode.
void TutorialRules::CheckTrees(const TutorialController& controller, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    for (std::size_t i = 0; i < controller._tutorialTrees.size(); ++i) {
        const std::string field = "_tutorialTrees[" + std::to_string(i) + "]._startNode";
        const TutorialBase* first = controller._tutorialTrees[i]._startNode.Get();
        if (!first) {
            context.Report(report, controller, field, "is not set: the tree has no step to start");
        } else if (!SameTree(controller, *first)) {
            context.Report(report, controller, field,
                           "refers to '" + first->sceneObject().name() +
                               "' outside the controller's tree: a copy of the level would start that one");
        }
    }
}

void TutorialRules::CheckHints(const PointAnimationController& hints, const engine::ValidationContext& context,
                               engine::LoadReport& report) {
    // Goes through the enum rather than the map, so that a kind with no entry at all is noticed.
    // An entry whose value is unset counts as missing too.
    for (const engine::EnumInfo::Entry& entry : EngineEnumInfo(PointAnimations{}).Entries()) {
        const auto kind = static_cast<PointAnimations>(entry.value);
        const auto found = hints._animations.find(kind);
        if (found == hints._animations.end() || !found->second) {
            context.Report(report, hints, "_animations",
                           "has no " + KindName(kind) + ": the steps that use it show no pointer");
        }
    }
}

namespace {
// Exists for the side effect of its initializer; nothing reads the value. The calls are joined
// with &&, so they run in order and a false result would leave the later ones unregistered.
[[maybe_unused]] const bool rulesRegistered =
    engine::AssetValidator::AddCheck<TutorialBase>("tutorial steps end inside their tree", &TutorialRules::CheckStep) &&
    engine::AssetValidator::AddCheck<TutorialController>("tutorial trees have a first step",
                                                         &TutorialRules::CheckTrees) &&
    engine::AssetValidator::AddCheck<PointAnimationController>("every pointer hint is there",
                                                               &TutorialRules::CheckHints) &&
    engine::AssetValidator::RequireFields<TutorialBase>({"_animationController", "_tutorialController", "_text"}) &&
    engine::AssetValidator::RequireFields<PointAnimBase>({"_pointImage"}) &&
    engine::AssetValidator::RequireFields<MoveTutorial>({"_targetGridBox", "_vehicleController"}) &&
    engine::AssetValidator::RequireFields<MergeTutorial>({"_entityController"}) &&
    engine::AssetValidator::RequireFields<BuyTutorial>({"_entityController", "_button", "_coins"}) &&
    engine::AssetValidator::RequireFields<StartWave>({"_enemySpawner"}) &&
    engine::AssetValidator::RequireFields<OpenEntity>({"_button", "_entityController"}) &&
    engine::AssetValidator::RequireFields<OpenSceneObject>({"target"});
}  // namespace

}  // namespace game
