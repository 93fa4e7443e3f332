#pragma once

#include "engine/log/CaptureLogSink.h"

namespace engine {

// A capture sink registered for the lifetime of the object:
//
//     ScopedLogCapture log;
//     store.SetInt(...);
//     EXPECT_TRUE(log.Contains(LogKind::Warning, "settings.db"));
//
// By default stderr is silenced meanwhile (expected warnings would only clutter test output) and
// given back on destruction, if it was registered before.
class ScopedLogCapture : public CaptureLogSink {
public:
    enum class StderrMode { Silence, Keep };

    explicit ScopedLogCapture(StderrMode mode = StderrMode::Silence);
    ~ScopedLogCapture() override;

private:
    bool restoreStderr_ = false;
};

}  // namespace engine
