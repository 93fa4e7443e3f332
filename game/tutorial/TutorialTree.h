#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialBase;

// One chain of tutorial steps, from its first step along the steps' next links.
struct TutorialTree {
    engine::Ref<TutorialBase> _startNode;
    // Raised when the last step is done; the level data binds what comes next.
    engine::BindableEvent<> OnTutorialEnded;

    TutorialTree() = default;
    TutorialTree(const TutorialTree& other) : _startNode(other._startNode) {
        OnTutorialEnded.BoundListeners() = other.OnTutorialEnded.BoundListeners();
    }
    TutorialTree& operator=(const TutorialTree& other) {
        _startNode = other._startNode;
        OnTutorialEnded.BoundListeners() = other.OnTutorialEnded.BoundListeners();
        return *this;
    }

    ENGINE_INLINE_FIELDS(self, fields) { fields("_startNode", self._startNode)("OnTutorialEnded", self.OnTutorialEnded); }
};

}  // namespace game
