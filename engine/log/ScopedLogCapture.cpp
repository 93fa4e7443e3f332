/*
 * Registers the capture on construction and undoes that on destruction.
 */
#include "engine/log/ScopedLogCapture.h"

#include "engine/log/Log.h"
#include "engine/log/StderrLogSink.h"

namespace engine {

ScopedLogCapture::ScopedLogCapture(StderrMode mode) {
    // A nested capture finds stderr already gone, so only the outermost restores it.
    if (mode == StderrMode::Silence && Log::HasSink(Log::Stderr())) {
        Log::RemoveSink(Log::Stderr());
        restoreStderr_ = true;
    }
    Log::AddSink(*this);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(*this);
    if (restoreStderr_) Log::AddSink(Log::Stderr());
}

}  // namespace engine
