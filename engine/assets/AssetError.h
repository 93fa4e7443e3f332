#pragma once

#include <string>
#include <utility>

namespace engine {

// One problem found in the game's data: where it is (file, line, object, field) and what is wrong.
struct AssetError {
    AssetError() = default;
    AssetError(std::string file, int line, std::string objectPath, std::string field, std::string message,
               std::string cause = {}, std::string because = {})
        : file(std::move(file)), line(line), objectPath(std::move(objectPath)), field(std::move(field)),
          message(std::move(message)), cause(std::move(cause)), because(std::move(because)) {}

    std::string file;        // relative to the assets folder
    int line = 0;            // 1-based; 0 when the problem concerns the file as a whole
    std::string objectPath;  // "Board/Row0/Cell2"; empty outside object trees
    std::string field;       // "GridBox.slot", "waves[2].count"; empty when no field is concerned
    std::string message;
    // Set when this problem only follows from another one (a use of a file that failed to load, a
    // reference into an instance that could not be made): where that root problem is ("file:line"),
    // and what to say about it (" (because prefabs/board/cell.json:19 failed to load)").
    std::string cause;
    std::string because;

    // "file:line: objectPath: field: message", leaving out the parts that are empty; always one line.
    std::string Format() const;
    // Format() and the note on the cause, if any.
    std::string FormatWithCause() const;
    // "file:line" (or "file" for the file as a whole): how a cause is named.
    std::string Where() const;
    // " (because prefabs/board/cell.json:19 failed to load)" for a cause, empty for none.
    static std::string Because(const std::string& cause);

    bool operator==(const AssetError&) const = default;
};

}  // namespace engine
