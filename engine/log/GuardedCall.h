#pragma once

#include <exception>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/log/LogContext.h"

namespace engine {

// The engine's one exception policy for game code it calls back (behaviour hooks, event
// listeners, routines, tweens): an exception is logged once, with the object it came from, and
// goes no further, so the frame carries on with the next behaviour or listener. A try block costs
// nothing while nothing throws, so the hot loops call through this too.
template <class Call>
void GuardedCall(LogContext context, Call&& call) noexcept {
    try {
        call();
    } catch (const std::exception& exception) {
        Log::Exception(exception, context);
    } catch (...) {
        Log::Write(LogKind::Exception, "a non-standard exception was thrown", context);
    }
}

}  // namespace engine
