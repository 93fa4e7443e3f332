#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

namespace game::Pool {

// Optional marker on a pooled object, with events for whoever wants to hear it come and go. No
// game code calls Enabled or Disabled; data may bind them to other events.
class PoolItem : public engine::Behaviour {
public:
    std::string itemType;
    engine::Event<> ItemEnabled;
    engine::Event<> ItemDisabled;

    virtual void Enabled();
    virtual void Disabled();

    ENGINE_FIELDS;
};

}  // namespace game::Pool
