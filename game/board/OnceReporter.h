#pragma once

#include <string>

#include "engine/log/Log.h"

namespace game {

// Configuration errors found in play: each kind of problem is written to the engine log once per
// component, and the message is only put together the first time.
class OnceReporter {
public:
    template <class MakeMessage>
    void Report(unsigned problem, const engine::Object* context, MakeMessage&& makeMessage) {
        if (reported_ & problem) return;
        reported_ |= problem;
        const std::string message = makeMessage();
        engine::Log::Error(message, context);
    }

private:
    unsigned reported_ = 0;
};

}  // namespace game
