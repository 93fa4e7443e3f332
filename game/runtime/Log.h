#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/runtime/DebugLevels.h"
#include "game/runtime/LogContext.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

// A logger per owner: its messages are written to the engine log with the owner's name in front,
// when their severity reaches the logger's level. A logger at `None` shows nothing. The category
// prefixes are accepted for the callers' sake; the level alone decides what is shown.
class Log {
public:
    Log(std::string componentName, DebugLevels debugLevel);

    // "[name] ", or empty without a name.
    std::string ComponentName() const;
    void ComponentName(std::string value) { _componentName = std::move(value); }

    template <class... Prefixes>
    void Debug(std::string_view message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message, DebugLevels::Debug, context);
    }
    template <class... Prefixes>
    void Debug(const LogContext& message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message.ParseLog(), DebugLevels::Debug, context);
    }
    template <class... Prefixes>
    void Info(std::string_view message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message, DebugLevels::Info, context);
    }
    template <class... Prefixes>
    void Info(const LogContext& message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message.ParseLog(), DebugLevels::Info, context);
    }
    template <class... Prefixes>
    void Warning(std::string_view message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message, DebugLevels::Warning, context);
    }
    template <class... Prefixes>
    void Warning(const LogContext& message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message.ParseLog(), DebugLevels::Warning, context);
    }
    template <class... Prefixes>
    void Exception(std::string_view message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message, DebugLevels::Exception, context);
    }
    template <class... Prefixes>
    void Exception(const LogContext& message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message.ParseLog(), DebugLevels::Exception, context);
    }
    template <class... Prefixes>
    void Error(std::string_view message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message, DebugLevels::Error, context);
    }
    template <class... Prefixes>
    void Error(const LogContext& message, const engine::Object* context = nullptr, const Prefixes&...) const {
        Show(message.ParseLog(), DebugLevels::Error, context);
    }
    template <class... Types>
    void Special(const LogContext& message, const engine::Object* context = nullptr, const Types&...) const {
        Show(message.ParseLog(), DebugLevels::Special, context);
    }

    // Whether a message of this severity gets through the logger's level.
    bool Shows(DebugLevels level) const;

    DebugLevels DebugLevel = DebugLevels::None;
    std::vector<std::string> defaultPrefixes;

private:
    void Show(std::string_view message, DebugLevels level, const engine::Object* context) const;
    // Writes the composed text to the engine log as the severity asks.
    void DisplayLog(std::string_view message, DebugLevels level, const engine::Object* context) const;

    std::string _componentName;
};

}  // namespace game
