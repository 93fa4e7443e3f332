// Feeds arbitrary files to the recording reader (`sim --replay`, `play --replay`): it must read a
// recording or say why the file is not one, never crash, hang or leak; and a recording it reads
// must save and read back the same.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "app/automation/PointerRecording.h"

namespace {

// A file of this process's own, in memory where the system offers it.
std::string ScratchFile(const char* suffix) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/crushlane-fuzz-" + std::to_string(getpid()) + suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = ScratchFile("-in.json");
    static const std::string saved = ScratchFile("-saved.json");
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    std::string error;
    const std::optional<crushlane::PointerRecording> recording = crushlane::PointerRecording::Load(input, error);
    if (recording.has_value() == !error.empty()) __builtin_trap();
    if (!recording) return 0;
    if (!recording->Save(saved, error)) __builtin_trap();
    const std::optional<crushlane::PointerRecording> again = crushlane::PointerRecording::Load(saved, error);
    if (!again) __builtin_trap();
    // What was read is what is written: the replay of a replay is the same session.
    if (again->seed != recording->seed || again->contentHash != recording->contentHash ||
        again->builtIn != recording->builtIn || again->screenWidth != recording->screenWidth ||
        again->screenHeight != recording->screenHeight || again->frames != recording->frames ||
        again->progress != recording->progress || again->events.size() != recording->events.size() ||
        again->frameTimes.size() != recording->frameTimes.size() ||
        again->autoPlayerWinChance.has_value() != recording->autoPlayerWinChance.has_value()) {
        __builtin_trap();
    }
    return 0;
}
