#pragma once

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class PointAnimationController;
class TutorialBase;
class TutorialController;

// The data rules of tutorials, checked by `crushlane validate`: every step names what it points at
// and explains, the steps of a tree stay inside the level they teach and end, and every kind of
// pointer hint has its image. Registered with the validator from TutorialRules.cpp.
class TutorialRules {
public:
    // A step's next step lies in the step's own tree, and following the next steps ends.
    static void CheckStep(const TutorialBase& step, const engine::ValidationContext& context,
                          engine::LoadReport& report);
    // Every tree has a first step, in the controller's own tree.
    static void CheckTrees(const TutorialController& controller, const engine::ValidationContext& context,
                           engine::LoadReport& report);
    // All three kinds of hint are there.
    static void CheckHints(const PointAnimationController& hints, const engine::ValidationContext& context,
                           engine::LoadReport& report);
};

}  // namespace game
