#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Layers.h"

namespace engine {

class JsonDocument;
class LoadReport;

// The project table (assets/project.json): the 32 layer names, the pairs of layers whose colliders
// never touch, the tags objects may carry and the scene the game starts with.
//   { "layers": ["Default", "Entity", ...], "ignoredLayerCollisions": [["Entity", "Entity"], ...],
//     "tags": ["Untagged", "Vehicle", ...], "startScene": "scenes/main.json" }
struct ProjectSettings {
    static constexpr const char* FileName = "project.json";

    bool loaded = false;
    std::array<std::string, Layers::Count> layers;
    // Pairs of layer indices that never collide (engine::LayerCollisions).
    std::vector<std::pair<int, int>> ignoredLayerCollisions;
    std::vector<std::string> tags;
    std::string startScene;
    int startSceneLine = 0;  // where project.json names it
    int tagsLine = 0;        // where project.json lists the tags (for rules that miss one)

    // Reads the table, reporting what is wrong with it; the valid part is kept.
    static ProjectSettings Read(const JsonDocument& document, LoadReport& report);

    // True for every tag when no table has been loaded, so that code-built tests need none.
    bool HasTag(std::string_view tag) const;
    // Puts the layer names and the ignored pairs into the engine's layer tables.
    void ApplyLayers() const;

private:
    void ReadIgnoredLayerCollisions(const JsonDocument& document, const Json& list, LoadReport& report);
};

}  // namespace engine
