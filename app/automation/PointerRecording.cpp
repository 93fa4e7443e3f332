/*
 * Writes a recording as JSON and reads it back. Save builds the text by hand, one event to a line,
 * while Load parses it with the nlohmann library and passes its numbers through range checks. A
 * missing required key or a value of the wrong type throws inside Load and is caught there, so a
 * caller gets a whole recording or none, with the reason in `error`. Load accepts only the
 * FormatVersion that Save writes, and it reads array elements by position, so the two have to
 * change together.
 */
#include "app/automation/PointerRecording.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/automation/FileText.h"

namespace crushlane {

namespace {

// Coordinates are written as the shortest text of their double value, which reads back to the
// very same float.
std::string Number(float value) {
    // to_chars writes no terminating zero, so the string is cut at the end pointer. The shortest
    // form of a double needs at most 24 characters, which fit the 40 here.
    std::array<char, 40> text{};
    const auto end = std::to_chars(text.begin(), text.end(), static_cast<double>(value)).ptr;
    return std::string(text.data(), end);
}

std::string Number(double value) {
    std::array<char, 40> text{};
    const auto end = std::to_chars(text.begin(), text.end(), value).ptr;
    return std::string(text.data(), end);
}

// The library converts any number to any arithmetic type with a plain cast, which is undefined
// for a value outside the type's range (a hand-edited or damaged file): numbers are checked here.
template <class T>
T Whole(const nlohmann::json& value) {
    // The parser stores numbers without a minus sign as unsigned and negative ones as signed, so
    // each is compared in its own type. For an int, 3000000000 is above 2147483647 and falls
    // through to the throw, as 1.5 and text do.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // A plain `>=` would turn -1 into a huge unsigned number when T is 64 bits and unsigned,
        // and let it pass; the std::cmp functions compare the true values.
        if (std::cmp_greater_equal(number, std::numeric_limits<T>::min()) &&
            std::cmp_less_equal(number, std::numeric_limits<T>::max())) {
            return static_cast<T>(number);
        }
    }
    // Thrown as one of the library's own exceptions, so the catch in Load handles it together with
    // missing keys and wrong types.
    throw nlohmann::json::out_of_range::create(406, value.dump() + " is not a whole number in range", &value);
}

// Whole numbers are accepted too. The range is tested on the double, before narrowing: 1e39 fits a
// double but not a float, whose largest value is about 3.4e38, so it is refused for a float.
template <class T>
T Real(const nlohmann::json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max())) {
            return static_cast<T>(number);
        }
    }
    throw nlohmann::json::out_of_range::create(406, value.dump() + " is not a number in range", &value);
}

// Pads with zeros to 16 digits, as Load insists on that length: 255 becomes 00000000000000ff. The
// 17th character is for the terminating zero.
std::string Hex(std::uint64_t value) {
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(value));
    return text.data();
}

}  // namespace

// These words go into the file, and Load compares with the same three, so a change here needs one
// there.
const char* PointerRecording::KindName(Kind kind) {
    switch (kind) {
        case Kind::Press: return "press";
        case Kind::Move: return "move";
        case Kind::Release: return "release";
    }
    return "move";
}

bool PointerRecording::Save(const std::string& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file + ": cannot be written";
        return false;
    }
    out << "{\n  \"recording\": " << FormatVersion << ",\n  \"seed\": " << seed << ",\n  \"content\": \""
        << Hex(contentHash) << "\",\n  \"builtIn\": " << (builtIn ? "true" : "false") << ",\n  \"screen\": ["
        << screenWidth << ", " << screenHeight << "],\n  \"autoPlayer\": ";
    if (autoPlayerWinChance) {
        out << "{ \"winChance\": " << Number(*autoPlayerWinChance) << " }";
    } else {
        out << "null";
    }
    out << ",\n  \"frames\": " << frames << ",\n  \"progress\": {";
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // dump() adds the quotes around the key and escapes any inside it.
        out << (i == 0 ? " " : ", ") << nlohmann::json(progress[i].first).dump() << ": " << progress[i].second;
    }
    out << (progress.empty() ? "}" : " }") << ",\n  \"events\": [";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        out << (i == 0 ? "\n    [" : ",\n    [") << event.frame << ", \"" << KindName(event.kind) << "\", "
            << Number(event.position.x) << ", " << Number(event.position.y) << "]";
    }
    out << (events.empty() ? "]" : "\n  ]") << ",\n  \"frameTimes\": ";
    // Load reads null as no times at all. A list, even an empty one, would have its length
    // compared with `frames`.
    if (frameTimes.empty()) {
        out << "null";
    } else {
        out << "[";
        for (std::size_t i = 0; i < frameTimes.size(); ++i) {
            out << (i % 8 == 0 ? "\n    " : " ") << "[" << Number(frameTimes[i].seconds) << ", "
                << Number(frameTimes[i].timeScale) << "]" << (i + 1 < frameTimes.size() ? "," : "");
        }
        out << "\n  ]";
    }
    out << "\n}\n";
    // Closing writes out what is still buffered, so a full disk may show only now; the stream has
    // to be tested after this, not before.
    out.close();
    if (!out) {
        error = file + ": cannot be written";
        return false;
    }
    return true;
}

std::optional<PointerRecording> PointerRecording::Load(const std::string& file, std::string& error) {
    const std::optional<std::string> text = ReadFileText(file, error);
    if (!text) return std::nullopt;
    nlohmann::json json;
    // Parsing has its own try, so broken syntax is reported as not JSON, and sound JSON with the
    // wrong content as not a recording.
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& problem) {  // also a number too large (out_of_range)
        error = file + ": not JSON: " + problem.what();
        return std::nullopt;
    }
    PointerRecording recording;
    try {
        if (!json.is_object() || !json.contains("recording")) {
            error = file + ": not a recording (it has no \"recording\" version)";
            return std::nullopt;
        }
        // Tested before the other keys, so a file of another version is refused for its version
        // and not for the first key that differs.
        if (Whole<int>(json.at("recording")) != FormatVersion) {
            error = file + ": a recording of version " + json.at("recording").dump() + "; this build reads version " +
                    std::to_string(FormatVersion);
            return std::nullopt;
        }
        recording.seed = Whole<std::uint32_t>(json.at("seed"));
        const std::string content = json.at("content").get<std::string>();
        const auto parsed = std::from_chars(content.data(), content.data() + content.size(), recording.contentHash, 16);
        // The length test refuses a short `ff`, which would parse well enough; the end test
        // refuses 16 characters that are not all digits.
        if (content.size() != 16 || parsed.ec != std::errc{} || parsed.ptr != content.data() + content.size()) {
            error = file + ": \"content\" is not a content checksum (16 hexadecimal digits)";
            return std::nullopt;
        }
        // This key may be missing, and so may `progress` and `frameTimes`; the others read here
        // must be present, with null allowed for `autoPlayer`.
        recording.builtIn = json.value("builtIn", false);
        recording.screenWidth = Whole<int>(json.at("screen").at(0));
        recording.screenHeight = Whole<int>(json.at("screen").at(1));
        if (const auto& autoPlayer = json.at("autoPlayer"); !autoPlayer.is_null()) {
            recording.autoPlayerWinChance = Real<float>(autoPlayer.at("winChance"));
        }
        recording.frames = Whole<std::uint64_t>(json.at("frames"));
        if (const auto stored = json.find("progress"); stored != json.end()) {
            // The library keeps object keys sorted, so the pairs come back in key order, whatever
            // order they were saved in.
            for (const auto& [key, value] : stored->items()) recording.progress.emplace_back(key, Whole<int>(value));
        }
        std::uint64_t previous = 0;
        for (const auto& item : json.at("events")) {
            Event event;
            event.frame = Whole<std::uint64_t>(item.at(0));
            const std::string kind = item.at(1).get<std::string>();
            if (kind == "press") {
                event.kind = Kind::Press;
            } else if (kind == "move") {
                event.kind = Kind::Move;
            } else if (kind == "release") {
                event.kind = Kind::Release;
            } else {
                error = file + ": event " + item.dump() + ": '" + kind + "' is not press, move or release";
                return std::nullopt;
            }
            event.position = {Real<float>(item.at(2)), Real<float>(item.at(3))};
            // Frames may repeat but not go back: 3, 3, 5 passes and 5, 3 does not. PointerReplayer
            // walks the list once from the front and depends on this order. It asks for events of
            // frameCount + 1, so frame 0 has no place in the list.
            if (event.frame < previous || event.frame == 0) {
                error = file + ": event " + item.dump() + " is out of frame order";
                return std::nullopt;
            }
            previous = event.frame;
            recording.events.push_back(event);
        }
        if (const auto times = json.find("frameTimes"); times != json.end() && !times->is_null()) {
            for (const auto& item : *times) {
                recording.frameTimes.push_back({Real<double>(item.at(0)), Real<double>(item.at(1))});
            }
            // A list must have exactly one entry for each frame of the run; null or a missing key
            // skips this test.
            if (recording.frameTimes.size() != recording.frames) {
                error = file + ": \"frameTimes\" has " + std::to_string(recording.frameTimes.size()) +
                        " frames, \"frames\" says " + std::to_string(recording.frames);
                return std::nullopt;
            }
        }
    } catch (const nlohmann::json::exception& problem) {
        error = file + ": not a recording: " + problem.what();
        return std::nullopt;
    }
    return recording;
}

}  // namespace crushlane
