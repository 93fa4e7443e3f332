#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class PointerScript;
}

namespace crushlane {

// A text file of pointer gestures for `play --script`, one per line, in screen pixels (origin at
// the bottom left, y up); '#' starts a comment:
//
//     wait 30                      frames in which nothing happens
//     tap 270 80                   press and release in one frame
//     press 150 200 / move 270 400 / release 270 400
//     drag 150 200 270 600 20      press, 20 frames of moving, release
//
// The gestures are queued on the engine's pointer script, so they reach the game through the
// same path as a finger.
class PointerScriptFile {
public:
    struct Gesture {
        std::string action;
        std::vector<float> numbers;
    };

    // False, with "FILE:LINE: problem" in `error`, when the file does not read.
    bool Read(const std::filesystem::path& path, std::string& error);
    // Queues every gesture read, in order.
    void QueueOn(engine::PointerScript& script) const;

    const std::vector<Gesture>& gestures() const { return gestures_; }

private:
    std::vector<Gesture> gestures_;
};

}  // namespace crushlane
