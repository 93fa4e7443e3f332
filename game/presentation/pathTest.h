#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"

namespace game {

// A test component: slides its object onto the nearest point of a path, then lets a cart run
// from there.
class pathTest : public engine::Behaviour {
public:
    engine::Ref<engine::Path> _path;
    engine::Ref<engine::PathCart> _cart;

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;
};

}  // namespace game
