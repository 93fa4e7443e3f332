/*
 * Destruction unlinks the sink; one never added is left alone.
 */
#include "engine/log/LogSink.h"

#include "engine/log/Log.h"

namespace engine {

LogSink::~LogSink() { Log::RemoveSink(*this); }

}  // namespace engine
