#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// Reveals a purchase button and its entity controller; bound in data to a tutorial's end.
class OpenEntity : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> _button;
    engine::Ref<engine::SceneObject> _entityController;

    void Open();
    ENGINE_FIELDS;
};

}  // namespace game
