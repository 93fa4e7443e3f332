#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/path/RoadExtruder.h"

namespace game {

// Keeps a lane's generated road on the layer "GameGrid", where the rays of the vehicle drag look
// for lanes, however often the road is rebuilt.
class SemgentLayerChange : public engine::Behaviour {
public:
    static constexpr const char* RoadLayerName = "GameGrid";

    engine::Ref<engine::RoadExtruder> _segmentExtrusion;
    // Not consulted: the road always goes on the layer named "GameGrid".
    engine::LayerMask _layer;

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    void ChangeSegmentLayers();

    engine::Ref<engine::RoadExtruder> listenedExtruder_;
    engine::ListenerToken listener_ = 0;
    bool missingLayerReported_ = false;
    bool missingExtruderReported_ = false;
};

}  // namespace game
