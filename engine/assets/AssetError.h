#pragma once

#include <string>

namespace engine {

// One problem found in the game's data: where it is (file, line, object, field) and what is wrong.
struct AssetError {
    std::string file;        // relative to the assets folder
    int line = 0;            // 1-based; 0 when the problem concerns the file as a whole
    std::string objectPath;  // "Board/Row0/Cell2"; empty outside object trees
    std::string field;       // "GridBox.slot", "waves[2].count"; empty when no field is concerned
    std::string message;

    // "file:line: objectPath: field: message", leaving out the parts that are empty; always one line.
    std::string Format() const;

    bool operator==(const AssetError&) const = default;
};

}  // namespace engine
