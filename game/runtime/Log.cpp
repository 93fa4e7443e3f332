/*
 * Takes a message through two steps: Show drops it when Shows refuses its severity, then
 * DisplayLog builds the text and picks the engine log call for that severity.
 */
#include "game/runtime/Log.h"

#include <stdexcept>

#include "engine/log/Log.h"

namespace game {

Log::Log(std::string componentName, DebugLevels debugLevel) : DebugLevel(debugLevel), defaultPrefixes{"All"} {
    _componentName = std::move(componentName);
}

std::string Log::ComponentName() const {
    if (_componentName.empty()) return {};
    return "[" + _componentName + "] ";
}

bool Log::Shows(DebugLevels level) const {
    // None is 0, so the comparison alone would let everything through; it is ruled out first. At
    // level Warning (20), Info (10) is dropped and Error (40) is shown.
    return DebugLevel != DebugLevels::None && static_cast<int>(level) >= static_cast<int>(DebugLevel);
}

void Log::Show(std::string_view message, DebugLevels level, const engine::Object* context) const {
    if (Shows(level)) DisplayLog(message, level, context);
}

void Log::DisplayLog(std::string_view message, DebugLevels level, const engine::Object* context) const {
    const std::string text = ComponentName() + std::string(message);
    switch (level) {
        // Written as an engine warning; the tag tells it from a real one.
        case DebugLevels::Debug: engine::Log::Warning("[DEBUG] " + text, context); break;
        case DebugLevels::Info: engine::Log::Info(text, context); break;
        case DebugLevels::Warning: engine::Log::Warning(text); break;
        case DebugLevels::Exception: engine::Log::Exception(std::runtime_error(text), context); break;
        case DebugLevels::Error:
        case DebugLevels::Special: engine::Log::Error(text, context); break;
        case DebugLevels::None: break;
    }
}

}  // namespace game
