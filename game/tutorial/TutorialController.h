#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"
#include "game/tutorial/TutorialTree.h"

namespace game {

class LevelBehaviour;

// Runs the level's tutorial trees one after another: the first when the level starts, each next
// one when the level data asks for it (usually from the previous tree's end).
//
// With a stored-settings key the controller remembers how many trees were finished. A tutorial
// that was finished before is not shown again: on the level start the controller raises
// OnTutorialSkipped instead, so that the level data can reveal and start what the trees would
// have. A tutorial left half-way starts again from its first tree, since the board it was
// teaching on did not survive the restart.
class TutorialController : public engine::Behaviour {
public:
    std::vector<TutorialTree> _tutorialTrees;
    std::int32_t _tutorialIndex = 0;
    // Where the number of finished trees is stored; empty: not stored.
    std::string _tutorialIndexKey;
    // Raised on a level start when every tree was finished before.
    engine::BindableEvent<> OnTutorialSkipped;

    void StartTutorial();
    // Every tree that ends, with its index; for traces and tools, the game does not listen.
    static inline engine::Event<TutorialController&, std::int32_t> TreeEnded;

    // Called by the last step of a tree.
    void EndTutorial();

    bool IsFinished() const { return _tutorialIndex >= static_cast<std::int32_t>(_tutorialTrees.size()); }

    void OnStart() override;
    void OnDestroy() override;
    ENGINE_FIELDS;

private:
    void LevelStarted(LevelBehaviour& level);
    void StopListening();
    std::int32_t StoredIndex() const;

    bool listening_ = false;
    engine::OnceReporter problems_;
};

}  // namespace game
