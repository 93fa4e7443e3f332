/*
 * Puts a road's segments on the "GameGrid" layer each time the extruder rebuilds them. Enabling
 * only subscribes; the segments are moved when OnRegenerated is raised.
 */
#include "game/vehicles/SemgentLayerChange.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace game {

ENGINE_REGISTER_TYPE(SemgentLayerChange);

void SemgentLayerChange::OnEnable() {
    engine::RoadExtruder* extruder = _segmentExtrusion.Get();
    if (!extruder) {
        // The flag is not reset, so repeated enabling logs this once per component.
        if (!missingExtruderReported_) {
            missingExtruderReported_ = true;
            engine::Log::Error("The road layer change '" + name() + "' has no _segmentExtrusion to follow", this);
        }
        return;
    }
    extruder->OnRegenerated.Add(*this, &SemgentLayerChange::ChangeSegmentLayers);
    // Remembered so that OnDisable unsubscribes from this same extruder even if _segmentExtrusion
    // has been changed since.
    listenedExtruder_ = extruder;
}

void SemgentLayerChange::OnDisable() {
    if (engine::RoadExtruder* extruder = listenedExtruder_.Get()) {
        extruder->OnRegenerated.Remove(*this, &SemgentLayerChange::ChangeSegmentLayers);
    }
    listenedExtruder_ = nullptr;
}

void SemgentLayerChange::ChangeSegmentLayers() {
    const engine::RoadExtruder* extruder = listenedExtruder_.Get();
    if (!extruder) return;
    for (const engine::Ref<engine::SceneObject>& segment : extruder->Segments()) {
        // Looked up each time: the layer table is data and may be renamed.
        const int layer = engine::Layers::IndexOf(RoadLayerName);
        // Negative means no such layer. Returning ends the whole pass, and the flag keeps each
        // further rebuild from logging the error again.
        if (layer < 0) {
            if (!missingLayerReported_) {
                missingLayerReported_ = true;
                engine::Log::Error("There is no layer named \"GameGrid\"; the lane's road keeps its layer", this);
            }
            return;
        }
        if (engine::SceneObject* object = segment.Get()) object->layer(layer);
    }
}

ENGINE_DESCRIBE(SemgentLayerChange, self, fields) {
    fields("_segmentExtrusion", self._segmentExtrusion)("_layer", self._layer);
}

}  // namespace game
