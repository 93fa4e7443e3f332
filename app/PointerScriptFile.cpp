/*
 * Reads a gesture file into a list and later replays that list onto the engine's pointer script.
 * Read checks the action, the count of numbers and the frame counts of each line, and stops at the
 * first problem. QueueOn relies on those checks: it indexes the numbers without testing them
 * again, in the order of the file.
 */
#include "app/PointerScriptFile.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/PointerScript.h"

namespace crushlane {

namespace {

// How many numbers each action takes: fixed, or a range for drag's optional frame count.
bool Arity(const std::string& action, std::size_t& least, std::size_t& most) {
    if (action == "wait") {
        least = most = 1;
    } else if (action == "tap" || action == "press" || action == "move" || action == "release") {
        least = most = 2;
    } else if (action == "drag") {
        // The fifth number, the frame count, may be left out; QueueOn then uses 10 frames.
        least = 4;
        most = 5;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool PointerScriptFile::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path.string() + ": cannot be read";
        return false;
    }
    // Gestures gather here and replace the member only at the end, so a failed read keeps the
    // earlier list.
    std::vector<Gesture> gestures;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (const auto comment = line.find('#'); comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        Gesture gesture;
        // Blank and comment-only lines have no first word and are skipped, yet they still count
        // towards the line number in messages.
        if (!(words >> gesture.action)) continue;
        std::size_t least = 0;
        std::size_t most = 0;
        const std::string where = path.string() + ":" + std::to_string(number) + ": ";
        if (!Arity(gesture.action, least, most)) {
            error = where + "unknown action '" + gesture.action + "' (wait, tap, press, move, release, drag)";
            return false;
        }
        std::string word;
        while (words >> word) {
            try {
                std::size_t used = 0;
                // stof accepts a leading number and stops: "12px" gives 12 with 2 of 4 characters
                // used. The check below turns that into the same error as a word that is no number
                // or is out of range.
                gesture.numbers.push_back(std::stof(word, &used));
                if (used != word.size()) throw std::invalid_argument(word);
            } catch (const std::exception&) {
                error = where + "'" + word + "' is not a number";
                return false;
            }
        }
        if (gesture.numbers.size() < least || gesture.numbers.size() > most) {
            error = where + gesture.action + " takes " + std::to_string(least) +
                    (least == most ? "" : " or " + std::to_string(most)) + " numbers";
            return false;
        }
        // The frame count is the last number in both cases, and the check above ensures there is
        // one. Negative coordinates pass.
        if ((gesture.action == "wait" || gesture.numbers.size() == 5) && gesture.numbers.back() < 0.0f) {
            error = where + "a frame count cannot be negative";
            return false;
        }
        gestures.push_back(std::move(gesture));
    }
    gestures_ = std::move(gestures);
    return true;
}

void PointerScriptFile::QueueOn(engine::PointerScript& script) const {
    for (const Gesture& g : gestures_) {
        const auto& n = g.numbers;
        // Frame counts lose their fraction here: "wait 2.9" waits 2 frames.
        if (g.action == "wait") script.Wait(static_cast<int>(n[0]));
        else if (g.action == "tap") script.Tap({n[0], n[1]});
        else if (g.action == "press") script.Press({n[0], n[1]});
        else if (g.action == "move") script.MoveTo({n[0], n[1]});
        else if (g.action == "release") script.Release({n[0], n[1]});
        else script.Drag({n[0], n[1]}, {n[2], n[3]}, n.size() == 5 ? static_cast<int>(n[4]) : 10);
    }
}

}  // namespace crushlane
