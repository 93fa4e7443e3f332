#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace crushlane {

// A recorded session: what is needed to play it again (the seed, the content it was played on,
// the screen size, the automatic player if one played, the number of frames) and every pointer
// event with the frame that saw it. The file format is in docs/trace.md.
struct PointerRecording {
    static constexpr int FormatVersion = 1;

    enum class Kind : std::uint8_t { Press, Move, Release };
    struct Event {
        std::uint64_t frame = 0;
        Kind kind = Kind::Move;
        glm::vec2 position{0.0f};
        bool operator==(const Event&) const = default;
    };

    std::uint32_t seed = 0;
    std::uint64_t contentHash = 0;
    bool builtIn = false;  // played on the level loop built in code
    int screenWidth = 0;
    int screenHeight = 0;
    std::optional<float> autoPlayerWinChance;  // none: no automatic player
    std::uint64_t frames = 0;
    // The stored progress as the session began (a window plays on the player's own).
    std::vector<std::pair<std::string, int>> progress;
    std::vector<Event> events;
    // Each frame's real length and time scale, when some frame was not 1/60 s at scale 1 (a window
    // that follows the wall clock, a pause); empty for runs on the fixed frame.
    struct FrameTime {
        double seconds = 1.0 / 60.0;
        double timeScale = 1.0;
        bool operator==(const FrameTime&) const = default;
    };
    std::vector<FrameTime> frameTimes;

    // False, with the reason, when the file cannot be written.
    bool Save(const std::string& file, std::string& error) const;
    // None, with the reason (file, and line where it applies), when the file is not a recording.
    static std::optional<PointerRecording> Load(const std::string& file, std::string& error);

    static const char* KindName(Kind kind);
};

}  // namespace crushlane
