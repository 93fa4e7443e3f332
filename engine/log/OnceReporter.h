#pragma once

#include <string>

#include "engine/log/Log.h"

namespace engine {

// A configuration problem met in play, written to the log once per owner instead of every frame;
// the message is only put together the first time. One reporter keeps up to 32 kinds of problem
// apart, each a bit of `problem`.
class OnceReporter {
public:
    template <class MakeMessage>
    void Report(unsigned problem, LogContext context, MakeMessage&& makeMessage) {
        if (reported_ & problem) return;
        reported_ |= problem;
        const std::string message = makeMessage();
        Log::Error(message, context);
    }
    // An owner with only one kind of problem.
    template <class MakeMessage>
    void Report(LogContext context, MakeMessage&& makeMessage) {
        Report(1u, context, static_cast<MakeMessage&&>(makeMessage));
    }

private:
    unsigned reported_ = 0;
};

}  // namespace engine
