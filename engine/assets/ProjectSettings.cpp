/*
 * Turns the parsed project table into a settings value and, in a separate step, hands that value
 * to the engine's shared tables. Except for a root that is not an object, a fault does not end the
 * reading: it goes to the report with its line, the refused part keeps its default and the next
 * part is read. Layer names must be in place before the collision pairs, which are stored as slot
 * numbers of that list. Reading changes no engine table; ApplyLayers does that.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>

#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/ClosestNames.h"
#include "engine/core/LayerCollisions.h"
#include "engine/physics/SimulationBounds.h"

namespace engine {

using json = Json;

namespace {

// Used both to spot unknown keys and to suggest a near name, so a key that Read starts to handle
// must be added here too, or it is reported as unknown.
const std::vector<std::string> Keys = {"layers", "ignoredLayerCollisions", "simulationBounds", "tags", "startScene"};
// The order matters: the position of a key here is its index in the corners array of
// ReadSimulationBounds, 0 for min and 1 for max.
const std::vector<std::string> BoundsKeys = {"min", "max"};

// Writes each axis as it goes, so a failure can leave the point half filled: [1, "a", 3] sets x to
// 1 and then returns false. The caller must drop the point in that case.
bool ReadPoint(const Json& value, glm::vec3& point) {
    if (!value.is_array() || value.size() != 3) return false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!value[axis].is_number()) return false;
        point[static_cast<glm::length_t>(axis)] = value[axis].get<float>();
    }
    return true;
}

}  // namespace

// Each entry names two layers of the table: ["Entity", "Enemy"]. A layer may be paired with itself.
void ProjectSettings::ReadIgnoredLayerCollisions(const JsonDocument& document, const Json& list, LoadReport& report) {
    auto error = [&](const json& at, const std::string& field, const std::string& message) {
        report.Add({document.file(), document.LineOf(at), {}, field, message});
    };
    if (!list.is_array()) {
        error(list, "ignoredLayerCollisions", "expected a list of layer pairs, like [[\"Entity\", \"Enemy\"]], got " +
                                                   DescribeJsonValue(list));
        return;
    }
    std::vector<std::string> named;
    for (const std::string& layer : layers) {
        if (!layer.empty()) named.push_back(layer);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string field = "ignoredLayerCollisions[" + std::to_string(i) + "]";
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
            error(entry, field, "expected two layer names, like [\"Entity\", \"Enemy\"], got " + DescribeJsonValue(entry));
            continue;
        }
        // -1 marks a side that found no layer. Both sides are looked up before the pair is judged,
        // so two wrong names give two errors at once.
        std::array<int, 2> pair{-1, -1};
        for (std::size_t side = 0; side < 2; ++side) {
            const std::string name = entry[side].get<std::string>();
            // An empty name has to be turned away first, because it would match the first unused
            // slot, which holds an empty string.
            const auto found = name.empty() ? layers.end() : std::find(layers.begin(), layers.end(), name);
            if (found == layers.end()) {
                error(entry[side], field, "unknown layer '" + name + "'" + ClosestNames::HintAfter(name, named) +
                                              " (the layers are the names in \"layers\")");
                continue;
            }
            pair[side] = static_cast<int>(found - layers.begin());
        }
        // With the layers Default, Entity, Enemy, the entry ["Entity", "Enemy"] is stored as (1,
        // 2). A pair listed twice is stored twice.
        if (pair[0] >= 0 && pair[1] >= 0) ignoredLayerCollisions.emplace_back(pair[0], pair[1]);
    }
}

// { "min": [x, y, z], "max": [x, y, z] }, in world units, min not above max on any axis.
void ProjectSettings::ReadSimulationBounds(const JsonDocument& document, const Json& box, LoadReport& report) {
    auto error = [&](const json& at, const std::string& field, const std::string& message) {
        report.Add({document.file(), document.LineOf(at), {}, field, message});
    };
    const std::string like = "like { \"min\": [-120, -1, -100], \"max\": [120, 30, 140] }";
    if (!box.is_object()) {
        error(box, "simulationBounds", "expected the corners of a box, " + like + ", got " + DescribeJsonValue(box));
        return;
    }
    // A fault only clears this flag, so the remaining keys and corners are still checked and
    // reported; the box is then dropped whole rather than used with one corner.
    bool complete = true;
    for (auto it = box.begin(); it != box.end(); ++it) {
        if (std::find(BoundsKeys.begin(), BoundsKeys.end(), it.key()) == BoundsKeys.end()) {
            error(it.value(), "simulationBounds." + it.key(),
                  "unknown key" + ClosestNames::HintAfter(it.key(), BoundsKeys) + " (the bounds have min and max)");
            complete = false;
        }
    }
    glm::vec3 corners[2]{};
    for (std::size_t i = 0; i < BoundsKeys.size(); ++i) {
        const std::string& key = BoundsKeys[i];
        const auto found = box.find(key);
        if (found == box.end()) {
            error(box, "simulationBounds." + key, "missing: the bounds need both corners, " + like);
            complete = false;
        } else if (!ReadPoint(*found, corners[i])) {
            error(*found, "simulationBounds." + key, "expected three numbers [x, y, z], got " + DescribeJsonValue(*found));
            complete = false;
        }
    }
    if (!complete) return;
    const glm::vec3& min = corners[0];
    const glm::vec3& max = corners[1];
    // Equal values pass, so a box may be flat on an axis. Writing the test as a negated <= also
    // refuses NaN, for which <= is false.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) {
        error(box, "simulationBounds", "min lies above max on an axis: the box is empty");
        return;
    }
    hasSimulationBounds = true;
    simulationBoundsMin = min;
    simulationBoundsMax = max;
}

// The keys are looked up by name in a fixed order, so their order in the file does not matter. The
// loaded flag is set before anything is checked, so even a table with a broken root makes HasTag
// strict, with Untagged as its one tag.
ProjectSettings ProjectSettings::Read(const JsonDocument& document, LoadReport& report) {
    ProjectSettings settings;
    settings.loaded = true;
    // Slot 0 keeps this name when the file has no layer list or its first entry is refused; a
    // string there replaces it.
    settings.layers[0] = "Default";
    settings.tags = {"Untagged"};
    const json& root = document.root();
    auto error = [&](const json& at, const std::string& field, const std::string& message) {
        report.Add({document.file(), document.LineOf(at), {}, field, message});
    };
    if (!root.is_object()) {
        error(root, {}, "expected an object with \"layers\", \"tags\" and \"startScene\"");
        return settings;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (std::find(Keys.begin(), Keys.end(), it.key()) == Keys.end()) {
            error(it.value(), it.key(),
                  "unknown key" + ClosestNames::HintAfter(it.key(), Keys) +
                      " (the project table has layers, ignoredLayerCollisions, simulationBounds, tags, startScene)");
        }
    }
    if (const auto layers = root.find("layers"); layers != root.end()) {
        if (!layers->is_array() || layers->size() > Layers::Count) {
            error(*layers, "layers", "expected a list of at most 32 layer names (\"\" for an unused layer)");
        } else {
            for (std::size_t i = 0; i < layers->size(); ++i) {
                const json& name = (*layers)[i];
                const std::string field = "layers[" + std::to_string(i) + "]";
                if (!name.is_string()) {
                    error(name, field, "expected a layer name, got " + DescribeJsonValue(name));
                    continue;
                }
                const std::string text = name.get<std::string>();
                // Empty names may repeat, as they mark unused slots. In ["Default", "Entity",
                // "Entity", "Enemy"] slot 2 is refused and stays empty, while Enemy still gets
                // slot 3, so the positions in the file remain the layer numbers.
                if (!text.empty() && std::find(settings.layers.begin(), settings.layers.begin() + static_cast<long>(i),
                                               text) != settings.layers.begin() + static_cast<long>(i)) {
                    error(name, field, "the layer name '" + text + "' is used twice");
                    continue;
                }
                settings.layers[i] = text;
            }
        }
    }
    if (const auto ignored = root.find("ignoredLayerCollisions"); ignored != root.end()) {
        settings.ReadIgnoredLayerCollisions(document, *ignored, report);
    }
    if (const auto bounds = root.find("simulationBounds"); bounds != root.end()) {
        settings.ReadSimulationBounds(document, *bounds, report);
    }
    if (const auto tags = root.find("tags"); tags != root.end()) {
        settings.tagsLine = document.LineOf(*tags);
        if (!tags->is_array()) {
            error(*tags, "tags", "expected a list of tag names");
        } else {
            for (std::size_t i = 0; i < tags->size(); ++i) {
                const json& tag = (*tags)[i];
                const std::string field = "tags[" + std::to_string(i) + "]";
                if (!tag.is_string() || tag.get<std::string>().empty()) {
                    error(tag, field, "expected a tag name, got " + DescribeJsonValue(tag));
                    continue;
                }
                const std::string text = tag.get<std::string>();
                if (text == "Untagged") continue;  // always there
                if (std::find(settings.tags.begin(), settings.tags.end(), text) != settings.tags.end()) {
                    error(tag, field, "the tag '" + text + "' is listed twice");
                    continue;
                }
                settings.tags.push_back(text);
            }
        }
    }
    if (const auto scene = root.find("startScene"); scene != root.end()) {
        settings.startSceneLine = document.LineOf(*scene);
        std::string why;
        // A value that is not a string skips Normalize and gets its own message on the next line.
        // Without a path, startScene stays empty.
        const auto path = scene->is_string() ? AssetPath::Normalize(scene->get<std::string>(), why) : std::nullopt;
        if (!scene->is_string()) why = "expected the path of a scene file, got " + DescribeJsonValue(*scene);
        if (path) {
            settings.startScene = *path;
        } else {
            error(*scene, "startScene", why);
        }
    }
    return settings;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return !loaded || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Every slot is written, empty ones too, so no name from an earlier table is left behind. The
// pairs can go straight in because Read has already turned them into slot numbers.
void ProjectSettings::ApplyLayers() const {
    Layers::Reset();
    for (int i = 0; i < Layers::Count; ++i) Layers::SetName(i, layers[static_cast<std::size_t>(i)]);
    for (const auto& [first, second] : ignoredLayerCollisions) LayerCollisions::Ignore(first, second);
    if (hasSimulationBounds) {
        SimulationBounds::Set(simulationBoundsMin, simulationBoundsMax);
    } else {
        // Without this, bounds set from an earlier table would stay in force.
        SimulationBounds::Reset();
    }
}

}  // namespace engine
