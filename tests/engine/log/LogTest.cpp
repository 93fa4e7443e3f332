#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/log/CaptureLogSink.h"
#include "engine/log/Log.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/log/StderrLogSink.h"

namespace engine {
namespace {

TEST(Log, EachCallReachesTheSinksWithItsKindAndMessage) {
    ScopedLogCapture log;
    Log::Info("plain text");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Exception(std::runtime_error("thrown"));
    Log::Write(LogKind::Warning, "written");

    ASSERT_EQ(log.Count(), 5u);
    const std::vector<LogKind> kinds{LogKind::Plain, LogKind::Warning, LogKind::Error, LogKind::Exception,
                                     LogKind::Warning};
    const std::vector<std::string> messages{"plain text", "careful", "broken", "thrown", "written"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(log.Entries()[i].kind, kinds[i]) << i;
        EXPECT_EQ(log.Entries()[i].message, messages[i]) << i;
    }
    EXPECT_EQ(log.Count(LogKind::Warning), 2u);
    EXPECT_EQ(log.Count(LogKind::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogKind::Error, "rok"));
    EXPECT_FALSE(log.Contains(LogKind::Warning, "broken"));  // right text, wrong kind
    Log::Error("broken");
    EXPECT_EQ(log.CountMessage("broken"), 2u);
    EXPECT_EQ(log.CountMessage("rok"), 0u);  // the whole message, of any kind

    log.Clear();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(log.Contains(LogKind::Error, "broken"));
}

TEST(Log, RecordsTheContextObjectByIdAndHandleAndTheLabel) {
    ScopedLogCapture log;
    ObjectHandle handle;
    int id = 0;
    {
        const Object object;
        id = object.GetInstanceID();
        handle = object.Handle();
        Log::Warning("with object", &object);
        Log::Error("with both", {&object, "Vehicle_1"});
    }
    Log::Info("label only", "GridBox");
    Log::Info("nothing", nullptr);

    ASSERT_EQ(log.Count(), 4u);
    const auto& entries = log.Entries();
    EXPECT_EQ(entries[0].contextId, id);
    EXPECT_EQ(entries[0].contextHandle, handle);
    EXPECT_EQ(entries[0].contextLabel, "");
    EXPECT_EQ(entries[1].contextId, id);
    EXPECT_EQ(entries[1].contextLabel, "Vehicle_1");
    EXPECT_EQ(entries[2].contextId, 0);
    EXPECT_EQ(entries[2].contextLabel, "GridBox");
    EXPECT_EQ(entries[3].contextId, 0);
    EXPECT_EQ(entries[3].contextLabel, "");
    // The object is gone; the entry still names it but its handle no longer resolves.
    EXPECT_EQ(HandleTable::Resolve(entries[0].contextHandle), nullptr);
}

// Reads what it is sent without keeping it.
class LengthSink final : public LogSink {
public:
    std::vector<std::size_t> lengths;
    std::string last;
    void Write(const LogEntry& entry) override {
        lengths.push_back(entry.message.size());
        last.assign(entry.message);
    }
};

// A milestone logged in play allocates nothing in the log itself: the entry handed to the sinks is
// reused, and keeps the room of the longest message so far.
TEST(Log, AMessageNoLongerThanOneBeforeAllocatesNothingInTheLog) {
    LengthSink sink;
    sink.lengths.reserve(4);
    sink.last.reserve(400);
    const bool hadStderr = Log::HasSink(Log::Stderr());  // it formats each line: not the log's own
    Log::RemoveSink(Log::Stderr());
    Log::AddSink(sink);
    const std::string longer(300, 'x');
    Log::Info(longer);
    const std::size_t before = AllocationCounter::Count();
    Log::Info("Merge tutorial completed", LogContext("Tutorial"));
    Log::Warning(longer);
    const std::size_t allocations = AllocationCounter::Count() - before;
    Log::RemoveSink(sink);
    if (hadStderr) Log::AddSink(Log::Stderr());
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(sink.lengths, (std::vector<std::size_t>{300, 24, 300}));
    EXPECT_EQ(sink.last, longer);
}

TEST(StderrLogSink, PrefixesTheKindAndAppendsTheContext) {
    struct Case {
        LogKind kind;
        int contextId;
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        {LogKind::Plain, 0, "", "level 3 loaded\n"},
        {LogKind::Warning, 0, "", "warning: level 3 loaded\n"},
        {LogKind::Error, 0, "", "error: level 3 loaded\n"},
        {LogKind::Exception, 0, "", "exception: level 3 loaded\n"},
        {LogKind::Error, 12, "", "error: level 3 loaded [#12]\n"},
        {LogKind::Error, 0, "Board", "error: level 3 loaded [Board]\n"},
        {LogKind::Warning, 12, "Board", "warning: level 3 loaded [Board #12]\n"},
    };
    for (const Case& c : cases) {
        LogEntry entry;
        entry.kind = c.kind;
        entry.message = "level 3 loaded";
        entry.contextId = c.contextId;
        entry.contextLabel = c.label;
        EXPECT_EQ(StderrLogSink::Format(entry), c.line);
    }
}

TEST(ScopedLogCapture, SilencesStderrOnlyWhileItLivesAndOnlyWhenAsked) {
    ASSERT_TRUE(Log::HasSink(Log::Stderr()));
    {
        ScopedLogCapture outer;
        EXPECT_FALSE(Log::HasSink(Log::Stderr()));
        {
            // Nested: stderr is already off; the inner one must not bring it back early.
            ScopedLogCapture inner;
            Log::Info("both see this");
            EXPECT_EQ(inner.Count(), 1u);
        }
        EXPECT_FALSE(Log::HasSink(Log::Stderr()));
        EXPECT_EQ(outer.Count(), 1u);
    }
    EXPECT_TRUE(Log::HasSink(Log::Stderr()));
    {
        ScopedLogCapture keep(ScopedLogCapture::StderrMode::Keep);
        EXPECT_TRUE(Log::HasSink(Log::Stderr()));
        EXPECT_TRUE(Log::HasSink(keep));
    }
    EXPECT_TRUE(Log::HasSink(Log::Stderr()));
}

TEST(LogSink, RegistrationIsIdempotentAndEndsWithTheSink) {
    ScopedLogCapture log;
    {
        CaptureLogSink sink;
        Log::AddSink(sink);
        Log::AddSink(sink);
        Log::Info("once");
        EXPECT_EQ(sink.Count(), 1u);
        Log::RemoveSink(sink);
        Log::RemoveSink(sink);  // absent: nothing happens
        Log::Info("not for the removed sink");
        EXPECT_EQ(sink.Count(), 1u);
        Log::AddSink(sink);
    }
    // Destroyed while registered: it took itself off the list, so this reaches only `log`.
    Log::Info("after");
    EXPECT_EQ(log.Count(), 3u);
}

// Sinks that misbehave in the ways a real one might: logging from Write, or leaving on the first
// message.
class EchoingSink : public LogSink {
public:
    void Write(const LogEntry& entry) override {
        ++writes;
        Log::Error("echo of " + entry.message);
    }
    int writes = 0;
};

class OneShotSink : public LogSink {
public:
    void Write(const LogEntry&) override {
        ++writes;
        Log::RemoveSink(*this);
    }
    int writes = 0;
};

TEST(LogSink, ASinkThatLogsDoesNotRecurseAndOneThatLeavesDoesNotBreakTheRest) {
    ScopedLogCapture log(ScopedLogCapture::StderrMode::Silence);
    EchoingSink echo;
    OneShotSink oneShot;
    CaptureLogSink last;
    Log::AddSink(oneShot);
    Log::AddSink(echo);
    Log::AddSink(last);

    testing::internal::CaptureStderr();
    Log::Info("first");
    Log::Info("second");
    const std::string stderrText = testing::internal::GetCapturedStderr();

    EXPECT_EQ(oneShot.writes, 1);
    EXPECT_FALSE(Log::HasSink(oneShot));
    EXPECT_EQ(echo.writes, 2);
    // The echo went straight to stderr rather than round the sinks again.
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(last.Count(), 2u);
    EXPECT_NE(stderrText.find("error: echo of first\n"), std::string::npos);
    EXPECT_NE(stderrText.find("error: echo of second\n"), std::string::npos);
}

}  // namespace
}  // namespace engine
