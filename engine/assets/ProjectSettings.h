#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Json.h"
#include "engine/core/Layers.h"

namespace engine {

class JsonDocument;
class LoadReport;

// The project table (assets/project.json): the 32 layer names, the pairs of layers whose colliders
// never touch, the box dynamic bodies move in, the tags objects may carry and the scene the game
// starts with.
//   { "layers": ["Default", "Entity", ...], "ignoredLayerCollisions": [["Entity", "Entity"], ...],
//     "simulationBounds": { "min": [-120, -1, -100], "max": [120, 30, 140] },
//     "tags": ["Untagged", "Vehicle", ...], "startScene": "scenes/main.json" }
struct ProjectSettings {
    static constexpr const char* FileName = "project.json";

    bool loaded = false;
    std::array<std::string, Layers::Count> layers;
    // Pairs of layer indices that never collide (engine::LayerCollisions).
    std::vector<std::pair<int, int>> ignoredLayerCollisions;
    // The box dynamic bodies are simulated in (engine::SimulationBounds); unbounded without one.
    bool hasSimulationBounds = false;
    glm::vec3 simulationBoundsMin{0.0f};
    glm::vec3 simulationBoundsMax{0.0f};
    std::vector<std::string> tags;
    std::string startScene;
    int startSceneLine = 0;  // where project.json names it
    int tagsLine = 0;        // where project.json lists the tags (for rules that miss one)

    // Reads the table, reporting what is wrong with it; the valid part is kept.
    static ProjectSettings Read(const JsonDocument& document, LoadReport& report);

    // True for every tag when no table has been loaded, so that code-built tests need none.
    bool HasTag(std::string_view tag) const;
    // Puts the layer names, the ignored pairs and the simulation bounds into the engine's tables
    // (the bounds are lifted when the table has none).
    void ApplyLayers() const;

private:
    void ReadIgnoredLayerCollisions(const JsonDocument& document, const Json& list, LoadReport& report);
    void ReadSimulationBounds(const JsonDocument& document, const Json& box, LoadReport& report);
};

}  // namespace engine
