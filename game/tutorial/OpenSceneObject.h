#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// Reveals one object; bound in data to a tutorial's end.
class OpenSceneObject : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;

    void ActiveSceneObject();
    ENGINE_FIELDS;
};

}  // namespace game
