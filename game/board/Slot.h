#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Entity;

// A cell's occupancy: free, or holding the item that stands on it. Items stand at its position.
class Slot : public engine::Component {
public:
    bool isAvailable = true;
    engine::Ref<Entity> PlacedItem;
};

}  // namespace game
