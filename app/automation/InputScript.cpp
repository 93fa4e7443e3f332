/*
 * Turns script text into a list of actions, one for each line that holds words. Parse cuts the
 * text into lines, SplitWords cuts a line into words, and ParseAction chooses the action by its
 * first word and reads the rest through a Reader. These helpers return false with a reason in
 * `why`; Parse puts the name and line number in front of it and gives up at the first problem.
 * Object paths and world points are kept as written, with no look at a scene or camera.
 */
#include "app/automation/InputScript.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/automation/FileText.h"

namespace crushlane {

namespace {

// Splits a line into words; a word in double quotes may hold spaces. A '#' outside quotes starts
// a comment.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& why) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // A quote opens a quoted word only where a word starts: `a"b c"` gives the two words
            // `a"b` and `c"`. There is no escape, so a quoted word cannot hold a quote itself.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                why = "a quoted word has no closing quote";
                return false;
            }
            // Two quotes in a row give an empty word, and text right after the closing quote
            // starts a new word.
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') {
                ++end;
            }
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The whole word must be used up, so `12px` fails although its start is a number. from_chars would
// also accept `inf` and `nan`, which the last test turns down.
bool ParseFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
}

// `1.5` stops at the point and fails, as does a number outside the range of int. Negative numbers
// pass, so callers test the sign themselves.
bool ParseInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

// Reads the words of one action, one at a time, with the reason of the first problem.
class Reader {
public:
    explicit Reader(const std::vector<std::string>& words) : words_(words) {}

    bool AtEnd() const { return next_ >= words_.size(); }
    bool NextIsNumber() const {
        float number = 0.0f;
        return !AtEnd() && ParseFloat(Peek(), number);
    }
    // Peek and Take do not check for the end: ask AtEnd first. The verb is the one word taken
    // without asking, because Parse passes on no line without words.
    const std::string& Peek() const { return words_[next_]; }
    std::string Take() { return words_[next_++]; }

    bool Point(ScriptPoint& point, std::string& why) {
        if (AtEnd()) {
            why = "a point is missing: 'screen X Y', 'world X Y Z' or 'object PATH'";
            return false;
        }
        // The word is only tested here, not taken, so Numbers can read it again as the x
        // coordinate.
        float number = 0.0f;
        // Bare numbers are a screen point, as in the window's first scripts.
        if (ParseFloat(Peek(), number)) return Numbers(point, ScriptPoint::Kind::Screen, 2, why);
        const std::string kind = Take();
        if (kind == "screen") return Numbers(point, ScriptPoint::Kind::Screen, 2, why);
        if (kind == "world") return Numbers(point, ScriptPoint::Kind::World, 3, why);
        if (kind == "object") {
            if (AtEnd()) {
                why = "'object' needs the object's path";
                return false;
            }
            point.kind = ScriptPoint::Kind::Object;
            point.objectPath = Take();
            return true;
        }
        why = "'" + kind + "' is not a point: use 'screen X Y', 'world X Y Z' or 'object PATH'";
        return false;
    }

private:
    // Fills the first `count` coordinates, so the z of a screen point keeps its 0. A word is
    // passed over only once it has parsed, which leaves the wrong one in place for the message to
    // quote.
    bool Numbers(ScriptPoint& point, ScriptPoint::Kind kind, int count, std::string& why) {
        point.kind = kind;
        for (int i = 0; i < count; ++i) {
            if (AtEnd() || !ParseFloat(Peek(), point.position[i])) {
                why = std::string(kind == ScriptPoint::Kind::Screen ? "'screen'" : "'world'") + " needs " +
                      std::to_string(count) + " numbers" + (AtEnd() ? "" : ", not '" + Peek() + "'");
                return false;
            }
            ++next_;
        }
        return true;
    }

    // A reference, not a copy: the list of words must outlive the reader.
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
};

bool ParseWait(Reader& reader, ScriptAction& action, std::string& why) {
    if (reader.AtEnd()) {
        why = "'wait' needs a number of frames (30) or of seconds (1.5s)";
        return false;
    }
    std::string amount = reader.Take();
    // A final `s` marks seconds. It is cut off before the number is read, so `1.5s` is parsed as
    // `1.5`, and a lone `s` leaves an empty word that fails.
    if (!amount.empty() && amount.back() == 's') {
        amount.pop_back();
        float seconds = 0.0f;
        if (!ParseFloat(amount, seconds) || !(seconds >= 0.0f)) {
            why = "'" + amount + "s' is not a number of seconds";
            return false;
        }
        // A wait is counted in frames; one that no frame count can hold is a mistake in the script.
        constexpr double longestWait = static_cast<double>(std::numeric_limits<int>::max()) / InputScript::FramesPerSecond;
        // 2147483647 / 60 allows about 35791394 seconds. The test has to come before the cast
        // below, since converting a double that does not fit an int is undefined.
        if (static_cast<double>(seconds) > longestWait) {
            why = "'" + amount + "s' is a longer wait than a script can make (at most " +
                  std::to_string(static_cast<long long>(longestWait)) + " seconds)";
            return false;
        }
        // Rounded up: a wait never ends before the time has passed.
        action.frames = static_cast<int>(std::ceil(static_cast<double>(seconds) * InputScript::FramesPerSecond - 1e-6));
        return true;
    }
    // Without the `s` the count must be whole: `1.5` is refused, while 0 is allowed.
    if (!ParseInt(amount, action.frames) || action.frames < 0) {
        why = "'" + amount + "' is not a number of frames";
        return false;
    }
    return true;
}

// Needs at least one word. Each branch either sets `why` and leaves `parsed` false, or takes the
// words it understands; words left over are turned down in one place at the end.
bool ParseAction(const std::vector<std::string>& words, ScriptAction& action, std::string& why) {
    Reader reader(words);
    const std::string verb = reader.Take();
    bool parsed = false;
    if (verb == "wait") {
        action.kind = ScriptAction::Kind::Wait;
        parsed = ParseWait(reader, action, why);
    } else if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
        action.kind = verb == "press"   ? ScriptAction::Kind::Press
                      : verb == "move"  ? ScriptAction::Kind::Move
                      : verb == "tap"   ? ScriptAction::Kind::Tap
                                        : ScriptAction::Kind::Release;
        parsed = reader.Point(action.from, why);
    } else if (verb == "drag") {
        action.kind = ScriptAction::Kind::Drag;
        action.frames = InputScript::DefaultDragFrames;
        // Noted before Point takes the words, because it decides whether `to` may be left out.
        // `drag 10 20 30 40 5` reads (10, 20), sees that 30 is a number and skips the test for
        // `to`, then reads (30, 40) and 5 frames.
        const bool bare = reader.NextIsNumber();
        parsed = reader.Point(action.from, why);
        // "drag X1 Y1 X2 Y2 [FRAMES]" needs no 'to' and no 'in'.
        if (parsed && !(bare && reader.NextIsNumber()) && (reader.AtEnd() || reader.Take() != "to")) {
            why = "'drag' needs 'to' and a second point";
            parsed = false;
        }
        if (parsed) parsed = reader.Point(action.to, why);
        // Any number gets in here, so that `2.5` or `-3` is reported as a bad frame count and not
        // as a word too many.
        if (parsed && bare && reader.NextIsNumber()) {
            if (!ParseInt(reader.Peek(), action.frames) || action.frames < 0) {
                why = "'" + reader.Peek() + "' is not a number of frames";
                parsed = false;
            } else {
                reader.Take();
            }
        }
        // Read after the bare count, so in `drag 1 2 3 4 5 in 8` the 8 replaces the 5.
        if (parsed && !reader.AtEnd() && reader.Peek() == "in") {
            reader.Take();
            if (reader.AtEnd() || !ParseInt(reader.Peek(), action.frames) || action.frames < 0) {
                why = "'in' needs a number of frames";
                parsed = false;
            } else {
                reader.Take();
            }
        }
    } else if (verb == "button") {
        action.kind = ScriptAction::Kind::Button;
        parsed = !reader.AtEnd();
        if (parsed) action.buttonPath = reader.Take();
        if (!parsed) why = "'button' needs the button's object path";
    } else {
        why = "'" + verb + "' is not an action: use wait, press, move, release, tap, drag or button";
    }
    // `wait 30 frames` ends here: the count was fine, but `frames` is still unread.
    if (parsed && !reader.AtEnd()) {
        why = "'" + reader.Peek() + "' is more than '" + verb + "' takes";
        parsed = false;
    }
    return parsed;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& name, std::string& error) {
    InputScript script;
    script.name_ = name;
    int lineNumber = 0;
    std::size_t start = 0;
    // Equality lets empty text, and the empty piece after a final line break, go through once as a
    // line without words. The break at the bottom then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        std::vector<std::string> words;
        std::string why;
        ScriptAction action;
        action.line = lineNumber;
        if (!SplitWords(line, words, why) || (!words.empty() && !ParseAction(words, action, why))) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        if (!words.empty()) script.actions_.push_back(std::move(action));
        if (end == text.size()) break;
    }
    return script;
}

// The file's path becomes the script's name, so it stands in front of every parse problem.
std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    const std::optional<std::string> text = ReadFileText(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file, error);
}

}  // namespace crushlane
