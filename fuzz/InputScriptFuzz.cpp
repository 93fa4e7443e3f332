// Feeds arbitrary text to the input script reader (`sim --script`, `play --script`): it must parse
// it or name the line that does not parse, never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/automation/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<crushlane::InputScript> script = crushlane::InputScript::Parse(text, "fuzz.txt", error);
    // Exactly one of a script and a reason; a reason names the script and a line.
    if (script.has_value() == !error.empty()) __builtin_trap();
    if (!script && !error.starts_with("fuzz.txt:")) __builtin_trap();
    if (script) {
        for (const crushlane::ScriptAction& action : script->actions()) {
            if (action.line < 1 || action.frames < 0) __builtin_trap();
        }
    }
    return 0;
}
