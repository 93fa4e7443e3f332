#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the app's version, as "Version : 1.2.3".
class VersionText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;

    void OnCreate() override;
    ENGINE_FIELDS;
};

}  // namespace game
