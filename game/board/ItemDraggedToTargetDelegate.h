#pragma once

#include "engine/core/Event.h"

namespace game {

class Entity;
class GridBox;

// What to do with an item dropped on an occupied cell: a list of (cell, dragged item) -> bool
// callbacks. Listeners run in the order added; the result is the last listener's, false without
// any, as a multicast delegate answers.
class ItemDraggedToTargetDelegate {
public:
    template <class T>
    engine::ListenerToken Add(T& owner, bool (T::*method)(GridBox&, Entity&)) {
        return listeners_.Add(owner, [&owner, method](GridBox& targetMergeBox, Entity& draggedItem, bool& result) {
            result = (owner.*method)(targetMergeBox, draggedItem);
        });
    }
    void Remove(engine::ListenerToken token) { listeners_.Remove(token); }
    bool HasListeners() const { return listeners_.HasListeners(); }

    bool Invoke(GridBox& targetMergeBox, Entity& draggedItem) {
        bool result = false;
        listeners_.Raise(targetMergeBox, draggedItem, result);
        return result;
    }

private:
    // Owned listeners are skipped once their owner is gone, so the captured owner is never reached
    // after it has been removed.
    engine::Event<GridBox&, Entity&, bool&> listeners_;
};

}  // namespace game
