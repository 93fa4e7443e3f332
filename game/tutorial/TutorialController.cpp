/*
 * Runs a level's tutorial trees one after another and stores how many are done. The first level
 * start after OnStart either starts the tree at the current index or, when the stored index covers
 * all the trees, raises the skip event. A tree's last step calls EndTutorial, which moves the
 * index on, stores it and tells the listeners. StartTutorial and EndTutorial are also registered
 * by name.
 */
#include "game/tutorial/TutorialController.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/settings/StoredSettings.h"
#include "game/level/LevelBehaviour.h"
#include "game/tutorial/TutorialBase.h"

namespace game {

ENGINE_REGISTER_TYPE(TutorialController);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<TutorialController>("StartTutorial", &TutorialController::StartTutorial);
    engine::RegisterMethod<TutorialController>("EndTutorial", &TutorialController::EndTutorial);
    return true;
}();

// Separate bits, so that a missing tree and a missing first step are reported independently.
enum Problem : unsigned { NoTree = 1, NoStartNode = 2 };
}  // namespace

void TutorialController::OnStart() {
    LevelBehaviour::Started.Add(*this, &TutorialController::LevelStarted);
    listening_ = true;
}

// Started belongs to the class and not to one level, so a handler left on it could outlast this
// controller.
void TutorialController::OnDestroy() { StopListening(); }

void TutorialController::StopListening() {
    if (!listening_) return;
    LevelBehaviour::Started.Remove(*this, &TutorialController::LevelStarted);
    listening_ = false;
}

// Without a key nothing is stored and the answer is 0, so a level that has trees then always
// starts its tutorial.
std::int32_t TutorialController::StoredIndex() const {
    if (_tutorialIndexKey.empty()) return 0;
    return engine::StoredSettings::GetInt(_tutorialIndexKey, 0);
}

void TutorialController::LevelStarted(LevelBehaviour&) {
    // Only the first start after the controller's creation starts a tutorial.
    StopListening();
    // Nothing left to teach (or nothing to teach here): the level data starts what would follow.
    if (StoredIndex() >= static_cast<std::int32_t>(_tutorialTrees.size())) {
        _tutorialIndex = static_cast<std::int32_t>(_tutorialTrees.size());
        OnTutorialSkipped.Invoke();
        return;
    }
    StartTutorial();
}

void TutorialController::StartTutorial() {
    // A negative index has to be stopped here, because the cast below would turn it into a huge
    // one.
    if (_tutorialIndex < 0 || IsFinished()) {
        problems_.Report(NoTree, this, [this] {
            return "No tutorial tree " + std::to_string(_tutorialIndex) + " to start; the level has " +
                   std::to_string(_tutorialTrees.size());
        });
        return;
    }
    TutorialBase* first = _tutorialTrees[static_cast<std::size_t>(_tutorialIndex)]._startNode.Get();
    if (!first) {
        problems_.Report(NoStartNode, this, [this] {
            return "Tutorial tree " + std::to_string(_tutorialIndex) + " has no first step";
        });
        return;
    }
    first->enabled(true);
}

void TutorialController::EndTutorial() {
    engine::Log::Info("Tutorial end", this);
    if (_tutorialIndex < 0 || IsFinished()) {
        problems_.Report(NoTree, this, [this] {
            return "No tutorial tree " + std::to_string(_tutorialIndex) + " to end; the level has " +
                   std::to_string(_tutorialTrees.size());
        });
        return;
    }
    TutorialTree& tree = _tutorialTrees[static_cast<std::size_t>(_tutorialIndex)];
    // The index moves on before the events go out, so a StartTutorial bound to the tree's end
    // starts the following tree.
    ++_tutorialIndex;
    // The stored value only ever rises: ending tree 0 with 2 stored leaves the 2.
    if (!_tutorialIndexKey.empty() && StoredIndex() < _tutorialIndex) {
        engine::StoredSettings::SetInt(_tutorialIndexKey, _tutorialIndex);
    }
    // Minus 1 gives the tree that has just ended: after tree 0 the index is 1 and listeners get 0.
    TreeEnded.Raise(*this, _tutorialIndex - 1);
    tree.OnTutorialEnded.Invoke();
}

ENGINE_DESCRIBE(TutorialController, self, fields) {
    fields("_tutorialTrees", self._tutorialTrees)("_tutorialIndex", self._tutorialIndex)(
        "_tutorialIndexKey", self._tutorialIndexKey)("OnTutorialSkipped", self.OnTutorialSkipped);
}

}  // namespace game
